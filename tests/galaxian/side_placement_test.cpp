/*
 * Checks where objects end up against the edges of the screen, for several screen shapes. The
 * GalaxianSeating tests open the complete scene and read the paddles and walls, while the
 * ScreenAnchors tests build tiny scenes around one behaviour at a time. The screen size is set on
 * the runtime, the scene is opened or stepped, and positions are then compared with numbers worked
 * out from the half-width and half-height of the view.
 */
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

#include "galaxian/bg_collider.h"
#include "galaxian/child_rotation.h"
#include "galaxian/galaxian_fixture.h"
#include "galaxian/position_corrector.h"
#include "galaxian/pscript.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

using test::GalaxianFixture;
using test::SceneFixture;

class GalaxianSeating : public GalaxianFixture {};

TEST_F(GalaxianSeating, EachTeamSitsOnItsOwnSideOfEveryScreenShapeInEitherOrder) {
    struct Shape {
        int width;
        int height;
        // Equals 5 x width / height on wide screens, so 2400 x 1080 gives 11.111111. On narrower
        // shapes it stays at 8.888889 and the height grows instead.
        float halfWidth;  // of the view the scene fits to the screen
    };
    const Shape shapes[] = {
        {1920, 1080, 8.888889f},   // 16:9: the view as authored, half-height 5
        {2400, 1080, 11.111111f},  // a long phone: wider still
        {1280, 960, 8.888889f},    // 4:3: taller instead of narrower
        {1080, 1920, 8.888889f},   // portrait
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        // Set before the scene opens, so that the opening places are measured from this screen's
        // edges.
        runtime.ScreenSize() = {shape.width, shape.height};
        // Both places are measured inwards from the edge, so they move out on a wider screen:
        // 5.458889 and 4.178889 at 16:9, 7.681111 and 6.401111 at 2400 x 1080.
        const float outer = shape.halfWidth - 3.43f;
        const float inner = shape.halfWidth - 4.71f;
        // Collected over all twelve seeds of one shape. Four heroes with two places each make
        // eight pairs, so a hero that kept to one place would leave the set short.
        std::set<std::pair<Hero, bool>> places;  // (hero, outer)
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            // The places are drawn while the scene opens, so the seed has to be in the generator
            // before that.
            runtime.Rng().Seed(seed);
            OpenGalaxian(4);
            EXPECT_NEAR(runtime.VisibleHalfWidth(), shape.halfWidth, 1e-4f);
            for (const HeroInfo& info : kRoster) {
                const Vec3 at = Paddle(info.hero).Position();
                // Multiplying x by this sign folds both teams onto the positive half: -4.178889 on
                // the left becomes 4.178889. A paddle on the wrong side turns negative and matches
                // neither place.
                const float side = info.team == GalaxianTeam::IronCaptain ? 1.0f : -1.0f;
                const bool isOuter = std::abs(at.x * side - outer) < 1e-4f;
                EXPECT_TRUE(isOuter || std::abs(at.x * side - inner) < 1e-4f)
                    << info.name << " at " << at.x;
                places.insert({info.hero, isOuter});
                EXPECT_NEAR(at.y, -2.0f / 60, 1e-5f) << "kept its height (one step down)";
            }
            // Teammates share a side, so equal distances would mean that both sit in the same
            // spot. The places are 1.28 apart, which makes an exact comparison enough.
            EXPECT_NE(std::abs(Paddle(Hero::Iron).Position().x),
                      std::abs(Paddle(Hero::Captain).Position().x))
                << "one place each";
            EXPECT_NE(std::abs(Paddle(Hero::Thor).Position().x),
                      std::abs(Paddle(Hero::Hulk).Position().x));
            // At 16:9 the walls stand at 6.638889 on either side, further out than the outer
            // place.
            EXPECT_NEAR(Named("RightWall").Position().x, shape.halfWidth - 2.25f, 1e-4f);
            EXPECT_NEAR(Named("LeftWall").Position().x, -(shape.halfWidth - 2.25f), 1e-4f);
        }
        EXPECT_EQ(places.size(), 8u) << "every hero takes either place over the seeds";
    }
}

TEST_F(GalaxianSeating, TheGoalWallsFollowAResizedWindow) {
    OpenGalaxian(4);
    runtime.ScreenSize() = {2400, 1080};
    // One step is enough for the walls to reach the new edge, at 11.111111 - 2.25 = 8.861111.
    Step();
    EXPECT_NEAR(Named("RightWall").Position().x, 11.111111f - 2.25f, 1e-4f);
    // The inner face of the zone has to meet the outer face of the wall, with neither a gap nor an
    // overlap after the move.
    EXPECT_NEAR(Named("GarbageRight").ColliderBounds().min.x,
                Named("RightWall").ColliderBounds().max.x, 1e-4f)
        << "the lost-ball zone moves along behind it";
}

// The screen-edge behaviours on their own, on a 1920 x 1080 screen with a half-height of 5.
class ScreenAnchors : public SceneFixture {
  protected:
    // The name must belong to an object in the scene, because the lookup gives null for an unknown
    // one and the result is dereferenced here.
    SceneObject& Object(const std::string& name) { return *runtime.FindByName(name); }

    /// One object at (1, 0.7, 3) per pair of side flags, named after the flags set, each given
    /// its behaviour by `add`.
    void BuildFlagged(const std::function<void(SceneObject&, bool left, bool right)>& add) {
        Build([&add](Runtime& r) {
            // All four flag combinations are covered: "Both" shows which flag wins and "Neither"
            // shows what happens without one. Only the first entry spells out std::tuple, which
            // fixes the element type for the bare braces after it.
            for (auto [name, left, right] : {std::tuple{"Right", false, true},
                                             {"Left", true, false},
                                             {"Both", true, true},
                                             {"Neither", false, false}}) {
                SceneObject& object = r.CreateObject(name);
                // An x of 1 and a z of 3 mark an untouched object, since neither matches a place
                // at the edges.
                object.SetPosition({1, 0.7f, 3});
                add(object, left, right);
            }
        });
    }
};

// The keeper writes x and sets z to 0 but leaves y alone. Without a flag it writes nothing, which
// is why "Neither" still has its z of 3.
TEST_F(ScreenAnchors, BGColliderKeepsToItsEdgeAndTheLeftFlagWins) {
    BuildFlagged([](SceneObject& object, bool left, bool right) {
        BGCollider& keeper = object.Add<BGCollider>();
        keeper.IsLeft = left;
        keeper.IsRight = right;
    });
    Step();
    const float x = 8.888889f - 2.25f;
    EXPECT_NEAR(Object("Right").Position().x, x, 1e-4f);
    EXPECT_FLOAT_EQ(Object("Right").Position().y, 0.7f);
    EXPECT_FLOAT_EQ(Object("Right").Position().z, 0);
    EXPECT_NEAR(Object("Left").Position().x, -x, 1e-4f);
    EXPECT_NEAR(Object("Both").Position().x, -x, 1e-4f);
    EXPECT_FLOAT_EQ(Object("Neither").Position().x, 1);
    EXPECT_FLOAT_EQ(Object("Neither").Position().z, 3);
}

// Each axis is limited by itself, x to 7.888889 and y to 4 either way. "Beyond" therefore changes
// only in x and in z, which becomes 0, while "Corner" is pulled in on both axes.
TEST_F(ScreenAnchors, PscriptPullsAnObjectBackOneUnitInsideEachEdgeSeparately) {
    Build([](Runtime& r) {
        for (auto [name, at] : {std::pair{"Beyond", Vec3{20, -0.5f, 2}},
                                {"Corner", {-9, 6, 0}},
                                {"Inside", {3, -2, 0}}}) {
            SceneObject& object = r.CreateObject(name);
            object.SetPosition(at);
            object.Add<Pscript>();
        }
    });
    Step();
    EXPECT_NEAR(Object("Beyond").Position().x, 7.888889f, 1e-4f);
    EXPECT_FLOAT_EQ(Object("Beyond").Position().y, -0.5f) << "y was inside: kept";
    EXPECT_FLOAT_EQ(Object("Beyond").Position().z, 0);
    EXPECT_NEAR(Object("Corner").Position().x, -7.888889f, 1e-4f);
    EXPECT_FLOAT_EQ(Object("Corner").Position().y, 4);
    EXPECT_FLOAT_EQ(Object("Inside").Position().x, 3);
    EXPECT_FLOAT_EQ(Object("Inside").Position().y, -2);
}

TEST_F(ScreenAnchors, PositionCorrectorPlacesOnceAtTheTopRightOrTheBottomLeftCorner) {
    BuildFlagged([](SceneObject& object, bool left, bool right) {
        PositionCorrector& corner = object.Add<PositionCorrector>();
        corner.Offset = {0.5f, 0.5f, 9};
        corner.IsLeftAnchor = left;
        corner.IsRightAnchor = right;
    });
    // Read before any step, so the placing is already done when the scene has been built. The
    // corner lies one unit inside the view and the offset moves it further in: 8.888889 - 1 - 0.5
    // = 7.388889 and 5 - 1 - 0.5 = 3.5. The left anchor mirrors both.
    EXPECT_NEAR(Object("Right").Position().x, 7.388889f, 1e-4f);
    EXPECT_FLOAT_EQ(Object("Right").Position().y, 3.5f);
    EXPECT_FLOAT_EQ(Object("Right").Position().z, 3) << "depth kept, the offset's z unused";
    EXPECT_NEAR(Object("Left").Position().x, -7.388889f, 1e-4f);
    EXPECT_FLOAT_EQ(Object("Left").Position().y, -3.5f);
    EXPECT_NEAR(Object("Both").Position().x, -7.388889f, 1e-4f);
    EXPECT_FLOAT_EQ(Object("Neither").Position().x, 1);

    runtime.ScreenSize() = {1080, 1080};
    Step();
    EXPECT_NEAR(Object("Right").Position().x, 7.388889f, 1e-4f) << "not repeated";
}

TEST_F(ScreenAnchors, ChildRotationKeepsTheChildWithinADegreeOfUpright) {
    struct Turn {
        float carrier;
        float child;
    };
    // The child's angle in degrees is minus the sine of half the carrier's angle: 90 gives
    // -sin(45) = -0.7071, 180 gives -1 and 360 gives 0. A sine cannot pass 1, hence the one-degree
    // limit.
    const Turn turns[] = {{0, 0}, {180, -1}, {90, -0.70710678f}, {-180, 1}, {360, 0}};
    Build([&turns](Runtime& r) {
        for (const Turn& turn : turns) {
            SceneObject& carrier = r.CreateObject("Carrier");
            carrier.SetRotation(turn.carrier);
            // The name contains the float as std::to_string prints it, so the lookup below has to
            // build it from the same value.
            SceneObject& child = r.CreateObject("Child" + std::to_string(turn.carrier), &carrier);
            // Starting at 45 makes the rows that expect 0 fail if the behaviour does nothing.
            child.SetLocalRotation(45);
            carrier.Add<ChildRotation>().Child = child.Handle();
        }
    });
    Step();
    for (const Turn& turn : turns)
        EXPECT_NEAR(Object("Child" + std::to_string(turn.carrier)).Rotation(), turn.child, 1e-5f)
            << "carrier turned by " << turn.carrier;
}

}  // namespace
}  // namespace sb
