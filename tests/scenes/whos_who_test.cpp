/*
 * Plays the opening seconds of a match for every mix of screen shape, mode and seed, and looks at
 * the name tags as they move. On every third frame the active objects whose names end in "WhoTag"
 * are gathered, turned into rectangles by PlateOf, held against the edges of the view and compared
 * pair by pair with Overlap. The whole test ends at the first combination that fails, so one bad
 * layout does not flood the output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/whos_who.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "settings/hero_roster.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"

namespace sb {
namespace {

struct Shape {
    int width;
    int height;
};
// 16:9, 21:9, 4:3 and two upright screens, the narrowest players met among them.
constexpr Shape kShapes[] = {{1280, 720}, {2560, 1080}, {1024, 768}, {600, 800}, {480, 720}};

/// The plate of a shown name, in world units.
Rect PlateOf(const SceneObject& tag) {
    // The position is the plate's centre, so half the size goes to each side: a 2 x 0.5 plate at
    // (1, 2) spans (0, 1.75) to (2, 2.25). The tag must have a sprite, and its rotation is not
    // taken into account.
    const Vec3 at = tag.Position();
    const Vec2 half = tag.sprite->size * 0.5f;
    return {{at.x - half.x, at.y - half.y}, {at.x + half.x, at.y + half.y}};
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
           std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
}

// Every frame of who is who, in the battle arena and in Galaxian, with the heroes drawn to their
// seats by several seeds and walking or sliding meanwhile: no name lies over another one, and
// every name is on the screen.
TEST(WhosWho, NoNameLiesOverAnotherAndAllStayOnScreen) {
    const struct {
        const char* name;
        int players;
    } modes[] = {{"TwoPlayer", 2},        {"ThreePlayer", 3},        {"FourPlayer", 4},
                 {"TwoPlayerGalxian", 2}, {"ThreePlayerGalxian", 3}, {"FourPlayerGalxian", 4}};
    for (const Shape shape : kShapes) {
        for (const auto& [name, players] : modes) {
            for (const int seed : {1, 2, 3, 4, 5}) {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height) + ", seed " + std::to_string(seed));
                const ModeAction* mode = FindModeAction(name);
                ASSERT_NE(mode, nullptr);
                ResetClassState();
                Runtime runtime(PreferenceStore(), static_cast<std::uint32_t>(seed));
                RegisterScenes(runtime);
                // The screen's shape is set before the load, and the visible half sizes are read
                // after it. They are read once for all frames and used on both sides of zero, so
                // the bounds hold for a view that stays centred on the origin and keeps its zoom.
                runtime.ScreenSize() = {shape.width, shape.height};
                MatchPreferences(runtime.Prefs()).Apply(*mode);
                runtime.LoadSceneNow(static_cast<int>(mode->scene));
                const float halfWidth = runtime.VisibleHalfWidth();
                const float halfHeight = runtime.MainCamera().orthographicHalfHeight;
                int seen = 0;
                const int frames = static_cast<int>(WhosWho::kHoldSeconds * 60);
                // After frame 90 each hero's button is down for one frame in 40, shifted by 7
                // frames per index: index 0 taps at frame 120, index 1 at 113.
                for (int frame = 0; frame < frames; ++frame) {
                    // Everyone walks for the first second and a half, then taps now and then.
                    for (const HeroInfo& info : kRoster)
                        runtime.Controls().SetHeld(
                            std::string(info.button),
                            frame < 90 || (frame + 7 * IndexOf(info.hero)) % 40 == 0);
                    runtime.Frame(1.0f / 60);
                    if (frame % 3 != 0) continue;
                    std::vector<const SceneObject*> tags;
                    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder())
                        if (!object->IsDestroyed() && object->ActiveInHierarchy() &&
                            object->name.ends_with("WhoTag"))
                            tags.push_back(object);
                    seen = std::max(seen, static_cast<int>(tags.size()));
                    for (std::size_t i = 0; i < tags.size(); ++i) {
                        const Rect a = PlateOf(*tags[i]);
                        EXPECT_TRUE(a.min.x >= -halfWidth && a.max.x <= halfWidth &&
                                    a.min.y >= -halfHeight && a.max.y <= halfHeight)
                            << tags[i]->name << " leaves the screen at frame " << frame;
                        // Starting at i + 1 compares each pair once and never a plate with itself:
                        // four tags make six pairs.
                        for (std::size_t j = i + 1; j < tags.size(); ++j)
                            EXPECT_FALSE(Overlap(a, PlateOf(*tags[j])))
                                << tags[i]->name << " lies over " << tags[j]->name << " at frame "
                                << frame;
                    }
                    // This leaves only the frame loop, so the class state is still reset below
                    // before the test returns.
                    if (::testing::Test::HasFailure()) break;
                }
                // Without this count the plate checks would pass when no tag was shown at all. It
                // is the largest number seen on one sampled frame, so a tag too many fails as
                // well.
                EXPECT_EQ(seen, players) << "every hero in play was named";
                ResetClassState();
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace sb
