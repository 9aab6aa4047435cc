/*
 * Pins down when the runtime calls the hooks of behaviours and when new or hidden objects join in.
 * Three tests attach probes that write "name:hook" into one shared journal, step the runtime and
 * compare the entries, clearing the journal where only later ones matter. The others check
 * creation from a template, lookup by tag and the placement of children under a parent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/runtime.h"
#include "support/probe_behaviour.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::Probe;
using test::SceneFixture;
using Journal = std::vector<std::string>;

class HookOrder : public SceneFixture {
  protected:
    // Shared by all probes of a test, so the entries of different objects keep their order
    // relative to each other.
    Journal journal;
};

// Calls `action` from its frame hook, once, in the frame given.
class Trigger : public Behaviour {
  public:
    Trigger(std::int64_t frame, std::function<void(Trigger&)> action)
        : frame_(frame), action_(std::move(action)) {}

  protected:
    void OnFrame() override {
        // The first Step after Build runs as frame 1.
        if (Game().Time().frame == frame_) action_(*this);
    }

  private:
    std::int64_t frame_;
    std::function<void(Trigger&)> action_;
};

TEST_F(HookOrder, OneFrameRunsThePhasesInDocumentedOrder) {
    Build([&](Runtime& game) {
        game.CreateObject("A").Add<Probe>(journal, "A");
        game.CreateObject("B").Add<Probe>(journal, "B");
    });
    EXPECT_EQ(journal, (Journal{"A:created", "B:created"}));
    journal.clear();
    Step();
    // Entries are grouped by phase, not by object: both objects finish one hook before either
    // starts the next, and within a phase creation order decides.
    EXPECT_EQ(journal, (Journal{"A:first", "B:first", "A:fixed", "B:fixed", "A:frame", "B:frame",
                                "A:after", "B:after"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"A:fixed", "B:fixed", "A:frame", "B:frame", "A:after", "B:after"}));
}

TEST_F(HookOrder, HiddenObjectIsCreatedOnlyWhenFirstShownAndRunsNothingMeanwhile) {
    SceneObject* hidden = nullptr;
    Build([&](Runtime& game) {
        SceneObject& parent = game.CreateObject("Parent");
        // Only the parent is hidden and the child's own flag is left alone, so this shows that a
        // hidden parent is enough to hold back the creation hook.
        parent.SetActive(false);
        hidden = &game.CreateObject("Child", &parent);
        hidden->Add<Probe>(journal, "C");
    });
    Step(3);
    EXPECT_TRUE(journal.empty());

    hidden->Parent()->SetActive(true);
    // The creation hook runs inside SetActive itself, without a step. The "first" hook waits for
    // the next one.
    EXPECT_EQ(journal, (Journal{"C:created"}));
    Step();
    EXPECT_EQ(journal.at(1), "C:first");

    hidden->SetActive(false);
    journal.clear();
    Step(2);
    EXPECT_TRUE(journal.empty());
    hidden->SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"C:fixed", "C:frame", "C:after"}))
        << "created and first run once only";
}

TEST_F(HookOrder, ObjectCreatedDuringAFrameHookJoinsFromTheNextPhase) {
    Build([&](Runtime& game) {
        game.CreateObject("Spawner").Add<Trigger>(1, [&](Trigger& self) {
            SceneObject& made = self.Game().CreateObject("Made");
            made.Add<Probe>(journal, "M");
        });
    });
    Step();
    // Created at once, but it first runs "after" only once it has had its first frame.
    EXPECT_EQ(journal, (Journal{"M:created"}));
    Step();
    EXPECT_EQ(journal, (Journal{"M:created", "M:first", "M:fixed", "M:frame", "M:after"}));
}

TEST_F(HookOrder, TemplateObjectIsCreatedAfterItsRecipeAndPlacement) {
    Vec3 seenAt;
    // Copies out the position that the creation hook sees. The recipe adds this behaviour, yet the
    // hook reads 1, 2, so Instantiate must place the object before running it.
    class Where : public Behaviour {
      public:
        explicit Where(Vec3& out) : out_(out) {}
        void OnCreated() override { out_ = Object().Position(); }

      private:
        Vec3& out_;
    };
    Template recipe{"Bullet", [&](SceneObject& object) { object.Add<Where>(seenAt); }};
    Build([](Runtime&) {});
    SceneObject& made = runtime.Instantiate(recipe, {1, 2, 0}, 90);
    EXPECT_EQ(made.name, "Bullet(Clone)");
    EXPECT_FLOAT_EQ(seenAt.x, 1);
    EXPECT_FLOAT_EQ(seenAt.y, 2);
    // An unturned object faces up, so a quarter turn counterclockwise makes it face left, towards
    // -x.
    EXPECT_NEAR(made.Facing().x, -1, 1e-6);
}

TEST_F(HookOrder, FindByTagSeesActiveObjectsInCreationOrder) {
    Build([](Runtime& game) {
        game.CreateObject("one").tag = "Base";
        game.CreateObject("two").tag = "Base";
        SceneObject& hidden = game.CreateObject("three");
        hidden.tag = "Base";
        hidden.SetActive(false);
        // Differs from the searched tag only in its capital letter, which shows that case counts.
        game.CreateObject("other").tag = "base";
    });
    const auto all = runtime.FindAllWithTag("Base");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "one");
    EXPECT_EQ(all[1]->name, "two");
    EXPECT_EQ(runtime.FindWithTag("Base")->name, "one");
    EXPECT_EQ(runtime.FindWithTag("Missing"), nullptr);
}

TEST_F(HookOrder, ChildPlacementFollowsTheParent) {
    Build([](Runtime& game) {
        SceneObject& parent = game.CreateObject("Parent");
        SceneObject& child = game.CreateObject("Child", &parent);
        child.SetLocalPosition({1, 0, 0});
    });
    SceneObject& parent = *runtime.FindByName("Parent");
    SceneObject& child = *runtime.FindByName("Child");
    parent.SetPosition({2, 3, 0});
    parent.SetRotation(90);
    // The parent's quarter turn carries the local (1, 0) to (0, 1), and adding (2, 3) gives (2,
    // 4).
    EXPECT_NEAR(child.Position().x, 2, 1e-5);
    EXPECT_NEAR(child.Position().y, 4, 1e-5);
    child.SetPosition({0, 0, 0});
    // Setting a world position works backwards through the parent: (0, 0) - (2, 3) = (-2, -3), and
    // undoing the quarter turn gives (-3, 2).
    EXPECT_NEAR(child.LocalPosition().x, -3, 1e-5);
    EXPECT_NEAR(child.LocalPosition().y, 2, 1e-5);
}

}  // namespace
}  // namespace sb
