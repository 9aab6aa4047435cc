/*
 * Drives the physics step through a scene and checks which contacts reach the behaviours on each
 * side. Objects get a body and a probe, and all these probes write into one shared journal, which
 * the tests count after stepping. Where the details of a touch matter, a test reads the contacts
 * that the probe itself has kept. Speeds are in units per second and sixty steps make one second,
 * so a start and a velocity tell where a body should end.
 */
#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "support/probe_behaviour.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::Probe;
using test::SceneFixture;

class Contacts : public SceneFixture {
  protected:
    // The probe signs its entries with the object's name, as in "Hero:trigger:Shot": who reports,
    // the kind of contact, then whom it met. Names must therefore differ within a test.
    Probe& Body(const std::string& name, BodyKind kind, bool trigger, Vec3 at, Vec2 velocity = {}) {
        SceneObject& object = runtime.CreateObject(name);
        object.SetPosition(at);
        BodyDef def;
        def.kind = kind;
        def.collider.trigger = trigger;
        def.velocity = velocity;
        object.AddBody(def);
        return object.Add<Probe>(journal, name);
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    // A touch that both sides report counts twice here, so this suits only checks that nothing
    // touched.
    int Touches() const {
        return static_cast<int>(
            std::count_if(journal.begin(), journal.end(), [](const std::string& entry) {
                return entry.find(":trigger:") != std::string::npos ||
                       entry.find(":collision:") != std::string::npos;
            }));
    }
    void SetUp() override {
        Build([](Runtime&) {});
    }
    std::vector<std::string> journal;
};

TEST_F(Contacts, DynamicTriggerAndKinematicReportOncePerTouchToBothSides) {
    Body("Hero", BodyKind::Kinematic, true, {0, 0, 0});
    Body("Shot", BodyKind::Dynamic, true, {-3, 0, 0}, {6, 0});
    // Two seconds at 6 units per second carry the shot from x = -3 to x = 9. The overlap lasts
    // several steps, so a report for each step would push the counts above 1.
    Step(120);  // flies through the hero and on
    EXPECT_EQ(Count("Hero:trigger:Shot"), 1);
    EXPECT_EQ(Count("Shot:trigger:Hero"), 1);
}

TEST_F(Contacts, TwoBodiesThatAreNotDynamicNeverTouch) {
    Body("A", BodyKind::Kinematic, true, {0, 0, 0});
    Probe& b = Body("B", BodyKind::Kinematic, true, {3, 0, 0});
    Body("Wall", BodyKind::Static, false, {0, 3, 0});
    for (int i = 0; i < 60; ++i) {
        b.Object().SetPosition(
            {3 - i * 0.1f, 3 - i * 0.05f, 0});  // moved directly, through A and Wall
        Step();
    }
    EXPECT_EQ(Touches(), 0);
}

TEST_F(Contacts, CollisionCarriesRelativeVelocityAndTheOtherBounds) {
    Probe& ball = Body("Ball", BodyKind::Dynamic, false, {-2, 0, 0}, {4, 0});
    SceneObject& paddle = runtime.CreateObject("Paddle");
    BodyDef def;
    def.kind = BodyKind::Static;
    def.collider.size = {0.5f, 2};
    paddle.AddBody(def);
    Step(60);
    // Must stop the test on failure, since the next line takes element 0.
    ASSERT_EQ(ball.collisions.size(), 1u);
    const Contact& hit = ball.collisions[0];
    EXPECT_EQ(hit.other, &paddle);
    // The paddle stands still, so this is 0 - 4.
    EXPECT_NEAR(hit.relativeVelocity.x, -4, 1e-3) << "the paddle's velocity minus the ball's";
    EXPECT_NEAR(hit.otherBounds.Height(), 2, 1e-4);
    EXPECT_NEAR(hit.otherBounds.Width(), 0.5f, 1e-4);
}

TEST_F(Contacts, HiddenObjectsDoNotTouchAndDestroyedOnesAreGoneAfterTheStep) {
    Probe& hero = Body("Hero", BodyKind::Kinematic, true, {0, 0, 0});
    hero.Object().SetActive(false);
    // Half a second at 6 units per second takes the shot from x = -1 to x = 2, right across the
    // hidden hero.
    Body("Shot", BodyKind::Dynamic, true, {-1, 0, 0}, {6, 0});
    Step(30);
    EXPECT_EQ(Touches(), 0);

    // Two shots touching the same target in the same step both report it, even though the
    // first one's handler destroys its own object.
    Probe& target = Body("Target", BodyKind::Kinematic, true, {10, 0, 0});
    class DestroyOnTouch : public Behaviour {
        void OnTriggerContact(const Contact&) override { Object().Destroy(); }
    };
    SceneObject& one = runtime.CreateObject("One");
    SceneObject& two = runtime.CreateObject("Two");
    for (SceneObject* shot : {&one, &two}) {
        // Only 0.1 from the target's centre, so both shots overlap it in the very first step.
        shot->SetPosition({9.9f, 0, 0});
        BodyDef def;
        def.collider.trigger = true;
        shot->AddBody(def);
        shot->Add<DestroyOnTouch>();
    }
    Step();
    EXPECT_EQ(target.triggers.size(), 2u);
    EXPECT_EQ(runtime.FindByName("One"), nullptr);
    EXPECT_EQ(runtime.FindByName("Two"), nullptr);
}

TEST_F(Contacts, DynamicBodiesMoveTheirObjects) {
    Probe& shot = Body("Shot", BodyKind::Dynamic, true, {0, 0, 0}, {3, -1.5f});
    // After one second the distance equals the velocity. That y ends at -1.5 also shows that no
    // gravity is added.
    Step(60);
    EXPECT_NEAR(shot.Object().Position().x, 3, 1e-3);
    EXPECT_NEAR(shot.Object().Position().y, -1.5f, 1e-3);
    EXPECT_NEAR(shot.Object().Velocity().x, 3, 1e-5);
}

}  // namespace
}  // namespace sb
