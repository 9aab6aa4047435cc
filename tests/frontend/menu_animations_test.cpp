/*
 * Checks the scripts that move things in the menu: insects, a spider, the thread it hangs from,
 * and a trail drawn behind a carrier. Most tests build a small scene, step it frame by frame and
 * read velocities, positions and line points after each frame. Durations are random within limits,
 * so the tests record the frames at which a velocity changes and check the gaps between them
 * against those limits. The last test opens the real menu and checks that nothing grows over
 * minutes of running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/draw_line_script.h"
#include "frontend/main_menu_bugs.h"
#include "frontend/makdi_ka_jhala.h"
#include "frontend/menu_fixture.h"
#include "frontend/spider_main_menu_script.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

// Turns frame counts into seconds: a leg of 150 frames lasted 2.5 seconds.
constexpr float kFrame = 1.0f / 60;

// The scripts steer through the body's velocity, so an object needs a body before it can move. A
// kinematic body keeps the velocity it is given, and a trigger collider does not push other bodies
// away.
void GiveBody(SceneObject& object) {
    BodyDef body;
    body.kind = BodyKind::Kinematic;
    body.collider.shape = ColliderShape::Circle;
    body.collider.radius = 0.3f;
    body.collider.trigger = true;
    object.AddBody(body);
}

class MenuAnimations : public test::SceneFixture {
  protected:
    // Dereferences the lookup without a check, so the name must belong to an object the test has
    // built.
    SceneObject& Named(const char* name) { return *runtime.FindByName(name); }
};

TEST_F(MenuAnimations, AnInsectAlternatesDiagonalLegsOf2_5To4_9SecondsFacingItsWay) {
    Build([](Runtime& game) {
        for (const char* name : {"Bug1", "Bug2", "Bug3"}) {
            SceneObject& bug = game.CreateObject(name);
            GiveBody(bug);
            bug.Add<MainMenuBugs>();
        }
    });
    // Read before the first Step, so these are the starting places the script chose, not places
    // reached by moving.
    for (const char* name : {"Bug1", "Bug2", "Bug3"}) {
        const Vec3 start = Named(name).Position();
        EXPECT_LE(std::abs(start.x), 5.5f) << name;
        EXPECT_LE(std::abs(start.y), 4.5f) << name;
    }
    SceneObject& bug = Named("Bug1");
    std::vector<int> legStarts;
    float lastX = 0;
    float lastY = 0;
    // Two minutes of frames. With legs of at most 4.9 seconds plus a frame, 120 seconds hold at
    // least 24 full legs, which with the start on frame 1 gives the 25 starts demanded below.
    for (int frame = 1; frame <= 60 * 120; ++frame) {
        Step();
        const Vec2 v = bug.Velocity();
        ASSERT_GE(std::abs(v.x), MainMenuBugs::kMinSpeed) << frame;
        ASSERT_LE(std::abs(v.x), MainMenuBugs::kMaxSpeed) << frame;
        ASSERT_EQ(std::abs(v.x), std::abs(v.y)) << "a 45-degree diagonal, frame " << frame;
        // The frame hook turns it; a leg that ends starts the next after the frame hooks, so
        // the facing follows one frame later.
        const Vec2 faced = frame == 1 ? v : Vec2{lastX, lastY};
        // Zero degrees faces up and positive angles turn to the left: up-right is -45, up-left 45,
        // down-right -135 and down-left 135.
        const float expected =
            faced.y > 0 ? (faced.x > 0 ? -45.0f : 45.0f) : (faced.x > 0 ? -135.0f : 135.0f);
        ASSERT_EQ(bug.Rotation(), expected) << frame;
        // A leg keeps its velocity unchanged, so any change marks the start of a new one. Frame 1
        // counts as a start because there is no earlier velocity to compare with.
        if (frame == 1 || v.x != lastX || v.y != lastY) {
            ASSERT_TRUE(frame == 1 || (v.x > 0) != (lastX > 0)) << "right and left alternate";
            legStarts.push_back(frame);
        }
        lastX = v.x;
        lastY = v.y;
    }
    ASSERT_GE(legStarts.size(), 25u);
    for (std::size_t i = 1; i < legStarts.size(); ++i) {
        // A leg can end only on a frame, so it may run up to one frame over its drawn length: 2.51
        // seconds end after 151 frames, about 2.517 seconds. The lower limit allows for rounding
        // alone.
        const float seconds = (legStarts[i] - legStarts[i - 1]) * kFrame;
        EXPECT_GE(seconds, MainMenuBugs::kMinLeg - 1e-4f) << i;
        EXPECT_LE(seconds, MainMenuBugs::kMaxLeg + kFrame) << i;
    }
}

TEST_F(MenuAnimations, AnInsectOutOfBoundsIsHeldOnTheBoundInThatAxisOnly) {
    Build([](Runtime& game) {
        SceneObject& bug = game.CreateObject("Bug");
        GiveBody(bug);
        bug.Add<MainMenuBugs>();
    });
    Step();
    SceneObject& bug = Named("Bug");
    // The bounds are 10 in x and 6 in y, on both sides of zero. The fifth case leaves both axes at
    // once, and the sixth lies inside both and must not be moved to a bound.
    const struct {
        Vec3 at;
        Vec2 held;
        bool x, y;  // held on a bound in that axis
    } cases[] = {
        {{12, 1, 0}, {10, 1}, true, false},     {{-10.5f, -2, 0}, {-10, -2}, true, false},
        {{3, 7, 0}, {3, 6}, false, true},       {{-4, -6.5f, 0}, {-4, -6}, false, true},
        {{11, -9, 0.5f}, {10, -6}, true, true}, {{9.5f, 5.5f, 0}, {9.5f, 5.5f}, false, false},
    };
    for (const auto& c : cases) {
        bug.SetPosition(c.at);
        Step();
        const Vec3 p = bug.Position();
        // Held exactly on a bound; elsewhere a leg moves it at most 1 unit a second.
        EXPECT_NEAR(p.x, c.held.x, c.x ? 0 : kFrame);
        EXPECT_NEAR(p.y, c.held.y, c.y ? 0 : kFrame);
        // The fifth case starts at a depth of 0.5, so this also checks that the script brings the
        // depth back to 0.
        EXPECT_EQ(p.z, 0);
    }
}

TEST_F(MenuAnimations, TheSpiderTurnsEvery0_5To1_2SecondsAtAFreshSpeedAndStaysInItsBand) {
    Build([](Runtime& game) {
        SceneObject& spider = game.CreateObject("Spider");
        spider.SetPosition({-7, 1, 0});
        GiveBody(spider);
        // Given a sideways speed of its own, so the test can tell that the script changes the
        // vertical part alone.
        spider.SetVelocity({0.25f, 0});
        spider.Add<SpiderMainMenuScript>();
    });
    SceneObject& spider = Named("Spider");
    std::vector<int> turns;
    std::vector<float> speeds;
    // Zero stands for the spider hanging still before its first turn; the alternation check skips
    // that turn because there is no direction to compare it with.
    float last = 0;
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        Step();
        const Vec2 v = spider.Velocity();
        ASSERT_LE(std::abs(spider.Position().y), SpiderMainMenuScript::kHalfHeight) << frame;
        ASSERT_EQ(v.x, 0.25f) << "the horizontal velocity is left alone";
        if (v.y != last) {
            EXPECT_TRUE(!turns.empty() || v.y < 0) << "down first";
            EXPECT_TRUE(last == 0 || (v.y > 0) != (last > 0)) << "down and up alternate";
            turns.push_back(frame);
            speeds.push_back(std::abs(v.y));
        }
        last = v.y;
    }
    // Sixty seconds divided by the longest stretch of 1.2 seconds gives 50, so shorter stretches
    // give more.
    ASSERT_GE(turns.size(), 50u);
    float previousStart = 0;  // the first wait starts before the first frame
    for (std::size_t i = 0; i < turns.size(); ++i) {
        // A turn first seen after frame n took place n - 1 frames after the start. One seen after
        // frame 31 counts as 30 / 60 = 0.5 seconds, the shortest stretch allowed.
        const float at = (turns[i] - 1) * kFrame;
        EXPECT_GE(at - previousStart, SpiderMainMenuScript::kMinStretch - 1e-4f) << i;
        EXPECT_LE(at - previousStart, SpiderMainMenuScript::kMaxStretch + kFrame) << i;
        EXPECT_GE(speeds[i], SpiderMainMenuScript::kMinSpeed);
        EXPECT_LE(speeds[i], SpiderMainMenuScript::kMaxSpeed);
        previousStart = at;
    }
    EXPECT_NE(speeds[0], speeds[1]) << "a fresh speed at every turn";
}

// The joint moves before the first Step, yet the upper end must stay at (-7, 5.5). The lower end
// is compared with the spider's position after the whole frame, so the thread must be updated late
// enough to catch the spider's move. The 90 frames last 1.5 seconds, longer than the spider's
// longest first wait, so it is moving for part of the test.
TEST_F(MenuAnimations, TheThreadRunsFromWhereTheJointWasToWhereTheSpiderIs) {
    Build([](Runtime& game) {
        SceneObject& joint = game.CreateObject("Joint");
        joint.SetPosition({-7, 5.5f, 0});
        SceneObject& spider = game.CreateObject("Spider");
        spider.SetPosition({-7, 1, 0});
        GiveBody(spider);
        spider.Add<SpiderMainMenuScript>();
        SceneObject& thread = game.CreateObject("Thread");
        thread.line = Line{};  // no points: the thread gives itself two
        MakdiKaJhala& silk = thread.Add<MakdiKaJhala>();
        silk.Spider = spider.Handle();
        silk.JointPosition = joint.Handle();
    });
    Named("Joint").SetPosition({3, 3, 0});  // read once, when the thread was created
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        const std::vector<Vec3>& points = Named("Thread").line->points;
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0].x, -7);
        EXPECT_EQ(points[0].y, 5.5f);
        EXPECT_EQ(points[1].x, Named("Spider").Position().x);
        EXPECT_EQ(points[1].y, Named("Spider").Position().y);
    }
}

/// A carrier walking right at 1 unit a second with a trail of `template` points and a bound of
/// `maxPoints`, the pointer at pixel (480, 270) of a 1920 x 1080 screen.
void BuildTrail(Runtime& game, std::size_t templatePoints, std::size_t maxPoints) {
    // Set before the trail exists, because the trail's first two points come from the pointer.
    game.Controls().SetPointer({480, 270});
    SceneObject& joint = game.CreateObject("Joint");
    SceneObject& carrier = game.CreateObject("Carrier");
    GiveBody(carrier);
    carrier.SetVelocity({1, 0});
    DrawLineScript& trail = carrier.Add<DrawLineScript>();
    trail.JointPosition = joint.Handle();
    trail.MaxPoints = maxPoints;
    // The point count is captured by value: the template is used again whenever a line is created,
    // after this function has returned.
    trail.LinePrefab = Template{"Trail", [templatePoints](SceneObject& line) {
                                    line.line = Line{};
                                    line.line->points.resize(templatePoints);
                                }};
}

TEST_F(MenuAnimations, TheTrailGainsTheCarriersPositionEveryFrameAfterTwoPointerPoints) {
    Build([](Runtime& game) { BuildTrail(game, 2, 1000); });
    DrawLineScript& trail = *Named("Carrier").Get<DrawLineScript>();
    // The trail holds world coordinates, so the pointer's pixel goes through the camera before the
    // comparison.
    const Vec2 pointer = runtime.MainCamera().ScreenToWorld({480, 270}, runtime.ScreenSize());
    for (int n = 1; n <= 30; ++n) {
        Step();
        const std::vector<Vec2>& points = trail.Points();
        ASSERT_EQ(points.size(), static_cast<std::size_t>(n) + 2);
        const Line& line = *trail.CurrentLine()->line;
        ASSERT_EQ(line.points.size(), points.size()) << "n more than the two-point template";
        EXPECT_EQ(points.back().x, Named("Carrier").Position().x);
        EXPECT_EQ(line.points.back().x, points.back().x);
    }
    // Checked after 30 frames, which the bound of 1000 leaves far from full, so the two pointer
    // points must still be at the front.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(trail.Points()[i].x, pointer.x);
        EXPECT_EQ(trail.Points()[i].y, pointer.y);
    }
}

TEST_F(MenuAnimations, ALineTemplateWithoutPointsIsGivenTheTwoPointerPoints) {
    Build([](Runtime& game) { BuildTrail(game, 0, 1000); });
    DrawLineScript& trail = *Named("Carrier").Get<DrawLineScript>();
    // Two pointer points and three frames make five, the same length a two-point template would
    // reach.
    Step(3);
    const std::vector<Vec3>& line = trail.CurrentLine()->line->points;
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line[0].x, trail.Points()[0].x);
    EXPECT_EQ(line[1].y, trail.Points()[1].y);
}

TEST_F(MenuAnimations, AFullTrailDropsItsOldestPointForEachNewOne) {
    // A three-point template: its spare point is dropped in turn like any other.
    Build([](Runtime& game) { BuildTrail(game, 3, 10); });
    DrawLineScript& trail = *Named("Carrier").Get<DrawLineScript>();
    std::vector<float> recent;
    for (int n = 1; n <= 50; ++n) {
        Step();
        recent.push_back(Named("Carrier").Position().x);
        // The trail grows to 10 points at frame 8 (8 + 2) and stays there. The drawn line keeps
        // the template's one extra point, so it holds 11 from then on.
        const std::size_t kept = std::min<std::size_t>(n + 2, 10);
        ASSERT_EQ(trail.Points().size(), kept) << n;
        ASSERT_EQ(trail.CurrentLine()->line->points.size(), kept + 1) << n;
    }
    // After 50 frames the pointer points are long gone, and the ten points kept are the positions
    // of frames 41 to 50, at recent[40] to recent[49].
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(trail.Points()[i].x, recent[recent.size() - 10 + i]) << "the newest, in order";
}

TEST_F(MenuAnimations, CreatingALineAgainLeavesTheEarlierOneAsItWas) {
    Build([](Runtime& game) { BuildTrail(game, 2, 1000); });
    DrawLineScript& trail = *Named("Carrier").Get<DrawLineScript>();
    Step(5);
    // Keeps its own handle to the line, since CurrentLine names the new one after CreateLine.
    const ObjectHandle first = trail.CurrentLine();
    trail.CreateLine();
    Step(3);
    // The first line stays at 2 + 5 = 7 points, while the new trail starts over with two and
    // reaches 2 + 3 = 5.
    EXPECT_EQ(first->line->points.size(), 7u);
    EXPECT_EQ(trail.Points().size(), 5u);
    EXPECT_FALSE(trail.CurrentLine() == first);
}

// The menu left open: every cycle of delayed calls replaces itself, the trail stops growing at
// its bound, and no object piles up. (bench/menu_hour runs the full hour.)
class MenuLeftOpen : public test::MenuFixture {};

TEST_F(MenuLeftOpen, TheTrailTheDelayedCallsAndTheObjectsStayFlat) {
    OpenMenu();
    DrawLineScript& trail = *Named("Bug1").Get<DrawLineScript>();
    // Five seconds let the trail reach its bound, so the counts taken next describe a settled menu
    // and not one still filling up.
    Step(60 * 5);
    const std::size_t points = trail.Points().size();
    // A delayed call that scheduled two successors, or none, would shift this number over the
    // minutes that follow.
    const std::size_t pending = runtime.Sequences().Pending();
    const std::size_t objects = runtime.ObjectsInHierarchyOrder().size();
    EXPECT_EQ(points, trail.MaxPoints);
    for (int minute = 0; minute < 3; ++minute) {
        Step(60 * 60);
        EXPECT_EQ(trail.Points().size(), points);
        EXPECT_EQ(trail.CurrentLine()->line->points.size(), points);
        EXPECT_EQ(runtime.Sequences().Pending(), pending);
        EXPECT_EQ(runtime.ObjectsInHierarchyOrder().size(), objects);
    }
}

}  // namespace
}  // namespace sb
