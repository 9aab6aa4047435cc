#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arena/barrier_script.h"
#include "arena/button_cross_script.h"
#include "frontend/ui_mode_resolver.h"
#include "platform/runtime.h"
#include "platform/stack_layout.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "settings/hero_roster.h"
#include "settings/object_tags.h"

namespace sb {
namespace {

constexpr float kHeroRadius = 0.45f;
constexpr float kBaseHalf = 0.4f;

struct Shape {
    int width;
    int height;
};
// 16:9 at two sizes, 21:9 and wider, 4:3 at two sizes, and three portraits.
constexpr Shape kShapes[] = {{1920, 1080}, {1280, 720}, {2560, 1080}, {1280, 540}, {1024, 768},
                             {800, 600},   {600, 800},  {480, 720},   {1080, 1920}};

std::string Describe(Shape shape, int arena) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height) + " arena " +
           std::to_string(arena);
}

bool Overlap(const Rect& a, const Rect& b, float slack) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > slack &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > slack;
}

bool IsUnder(const SceneObject* object, const SceneObject* ancestor) {
    for (const SceneObject* up = object->Parent(); up; up = up->Parent())
        if (up == ancestor) return true;
    return false;
}

/// An arena opened in a fresh runtime on a screen of `shape`, all four heroes in play (by
/// "HowManyPlayer", or by another mode key such as "ObsLao").
class OpenArena {
  public:
    OpenArena(Shape shape, int arena, const char* mode = "HowManyPlayer")
        : runtime(PreferenceStore(), 1) {
        ResetClassState();
        RegisterScenes(runtime);
        runtime.ScreenSize() = {shape.width, shape.height};
        runtime.Prefs().SetInt(mode, 4);
        runtime.LoadSceneNow(arena);
        runtime.Frame(1.0f / 60);
    }
    ~OpenArena() { ResetClassState(); }

    /// Every UI object (shown or not) inside `root`'s subtree, or outside it when `inside` is
    /// false. Backdrops lie under everything by design and are left out, and so is the
    /// interface's root, which holds it all.
    std::vector<SceneObject*> UiObjects(const SceneObject* root, bool inside) const {
        std::vector<SceneObject*> found;
        for (SceneObject* object : runtime.ObjectsInHierarchyOrder()) {
            if (object->image && object->image->backdrop) continue;
            if (object->Get<UIModeResolver>() && !object->Parent()) continue;
            if (object->ui && object != root && IsUnder(object, root) == inside)
                found.push_back(object);
        }
        return found;
    }
    Rect WorldRect(const SceneObject& object) const {
        const Rect pixels = runtime.Ui().ScreenRect(object);
        const Vec2 a = runtime.MainCamera().ScreenToWorld(pixels.min, runtime.ScreenSize());
        const Vec2 b = runtime.MainCamera().ScreenToWorld(pixels.max, runtime.ScreenSize());
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }

    Runtime runtime;
};

/// The plain and the smart enemy share the places of their counts: one of them plays a match.
/// So do Galaxian's two goal banners: one goal shows one.
bool SharePlaces(const SceneObject* a, const SceneObject* b) {
    // The topmost object below the interface's root.
    const auto root = [](const SceneObject* object) {
        while (object->Parent() && object->Parent()->Parent()) object = object->Parent();
        return object->name;
    };
    const std::string x = root(a);
    const std::string y = root(b);
    if (x.rfind("TempWin", 0) == 0 && y.rfind("TempWin", 0) == 0) return true;
    return (x.rfind("ThanosPointText", 0) == 0 && y.rfind("SmartThanosPointText", 0) == 0) ||
           (y.rfind("ThanosPointText", 0) == 0 && x.rfind("SmartThanosPointText", 0) == 0);
}

/// No two of `objects` overlap (an object may lie inside its own parent) and all of them lie
/// on the screen.
void ExpectApartAndOnScreen(const OpenArena& arena, const std::vector<SceneObject*>& objects) {
    const Screen& screen = arena.runtime.ScreenSize();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Rect a = arena.runtime.Ui().ScreenRect(*objects[i]);
        EXPECT_TRUE(a.min.x >= -0.5f && a.min.y >= -0.5f && a.max.x <= screen.width + 0.5f &&
                    a.max.y <= screen.height + 0.5f)
            << objects[i]->name << " leaves the screen";
        for (std::size_t j = i + 1; j < objects.size(); ++j) {
            if (IsUnder(objects[j], objects[i]) || IsUnder(objects[i], objects[j])) continue;
            if (SharePlaces(objects[i], objects[j])) continue;
            EXPECT_FALSE(Overlap(a, arena.runtime.Ui().ScreenRect(*objects[j]), 0.5f))
                << objects[i]->name << " overlaps " << objects[j]->name;
        }
    }
}

TEST(ArenaLayout, LabelsAndButtonsNeitherOverlapNorLeaveTheScreenAtAnyShape) {
    for (const Shape shape : kShapes) {
        for (const int arena : {1, 2}) {
            SCOPED_TRACE(Describe(shape, arena));
            OpenArena open(shape, arena);
            const SceneObject* panel = open.runtime.FindByName("OverPanel");
            ASSERT_NE(panel, nullptr);
            const std::vector<SceneObject*> hud = open.UiObjects(panel, false);
            // Four buttons with a plate of a label and four stats each, the clock, home, and a
            // captioned count for each of the two enemies.
            EXPECT_EQ(hud.size(), 4u * 7 + 2 + 2 * 2);
            ExpectApartAndOnScreen(open, hud);
        }
    }
}

TEST(ArenaLayout, GalaxianLabelsAndButtonsNeitherOverlapNorLeaveTheScreenAtAnyShape) {
    for (const Shape shape : kShapes) {
        SCOPED_TRACE(Describe(shape, 3));
        OpenArena open(shape, 3, "GalaxyPlayer");
        const SceneObject* panel = open.runtime.FindByName("WinPanel");
        ASSERT_NE(panel, nullptr);
        // The goal banners included: they show over the field while the corners stay.
        const std::vector<SceneObject*> hud = open.UiObjects(panel, false);
        EXPECT_EQ(hud.size(), 4u * 3 + 2 * 4 + 2 * 6)
            << "buttons, labels, scores; team names (line, two names, dot); banners (banner, "
               "\"GOAL!\", names' line, two names, dot)";
        ExpectApartAndOnScreen(open, hud);
    }
}

// The UI draws in hierarchy order: a shown result panel must come after everything else of the
// interface, or the players' buttons and labels would show through it.
TEST(ArenaLayout, TheResultPanelIsDrawnOverEverythingElse) {
    const struct {
        int scene;
        const char* key;
        const char* panel;
    } arenas[] = {{1, "HowManyPlayer", "OverPanel"},
                  {2, "HowManyPlayer", "OverPanel"},
                  {3, "GalaxyPlayer", "WinPanel"}};
    for (const auto& arena : arenas) {
        OpenArena open({1280, 720}, arena.scene, arena.key);
        const SceneObject* panel = open.runtime.FindByName(arena.panel);
        ASSERT_NE(panel, nullptr);
        bool after = false;
        for (const SceneObject* object : open.runtime.ObjectsInHierarchyOrder()) {
            if (object == panel) after = true;
            if (after && object->ui && object != panel && !IsUnder(object, panel))
                ADD_FAILURE() << object->name << " is drawn over " << arena.panel;
        }
    }
}

TEST(ArenaLayout, HeroesAndBasesStartOnScreenClearOfLabelsObstaclesAndEachOther) {
    struct Mode {
        int arena;
        const char* key;
    };
    for (const Shape shape : kShapes) {
        for (const Mode mode :
             {Mode{1, "HowManyPlayer"}, Mode{1, "ObsLao"}, Mode{2, "HowManyPlayer"}}) {
            const int arena = mode.arena;
            SCOPED_TRACE(Describe(shape, arena) + " " + mode.key);
            OpenArena open(shape, arena, mode.key);
            const float halfWidth = open.runtime.VisibleHalfWidth();
            const float halfHeight = open.runtime.MainCamera().orthographicHalfHeight;
            std::vector<Rect> covered;
            for (const SceneObject* object :
                 open.UiObjects(open.runtime.FindByName("OverPanel"), false))
                covered.push_back(open.WorldRect(*object));
            const auto clearOfLabels = [&](const Rect& box) {
                return std::none_of(covered.begin(), covered.end(),
                                    [&](const Rect& label) { return Overlap(box, label, 0); });
            };
            const auto box = [](Vec3 at, float half) {
                return Rect{{at.x - half, at.y - half}, {at.x + half, at.y + half}};
            };

            std::vector<Rect> obstacles;
            const SceneObject* brick = open.runtime.FindByName("Brick");
            EXPECT_EQ(brick->ActiveSelf(), std::string(mode.key) == "ObsLao");
            if (brick->ActiveSelf())
                for (const SceneObject* piece : brick->Children())
                    obstacles.push_back(piece->ColliderBounds());

            std::vector<Vec3> starts;
            for (const HeroInfo& info : kRoster) {
                const Vec3 at = open.runtime.FindByName(std::string(info.name))->Position();
                EXPECT_LE(std::abs(at.x) + kHeroRadius, halfWidth) << info.name;
                EXPECT_LE(std::abs(at.y) + kHeroRadius, halfHeight) << info.name;
                EXPECT_TRUE(clearOfLabels(box(at, kHeroRadius))) << info.name << " on a label";
                for (const Rect& obstacle : obstacles)
                    EXPECT_FALSE(Overlap(box(at, kHeroRadius), obstacle, 0))
                        << info.name << " in an obstacle";
                for (const Vec3 other : starts)
                    EXPECT_GE(std::hypot(at.x - other.x, at.y - other.y), 2 * kHeroRadius);
                starts.push_back(at);
            }

            const std::vector<SceneObject*> bases = open.runtime.FindAllWithTag(tags::kNeutralBase);
            if (arena == 1) {
                EXPECT_TRUE(bases.empty());
                continue;
            }
            EXPECT_GE(bases.size(), 12u);
            // A hero is kept 1 unit inside the edges; it must still be able to touch every base.
            const float reachX = halfWidth - 1 + kHeroRadius + kBaseHalf;
            const float reachY = halfHeight - 1 + kHeroRadius + kBaseHalf;
            for (std::size_t i = 0; i < bases.size(); ++i) {
                const Vec3 at = bases[i]->Position();
                EXPECT_LT(std::abs(at.x), reachX) << bases[i]->name;
                EXPECT_LT(std::abs(at.y), reachY) << bases[i]->name;
                EXPECT_TRUE(clearOfLabels(box(at, kBaseHalf))) << bases[i]->name << " on a label";
                for (const Vec3 start : starts)
                    EXPECT_GE(std::hypot(at.x - start.x, at.y - start.y), kHeroRadius + kBaseHalf)
                        << bases[i]->name << " under a hero's start";
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(
                        Overlap(box(at, kBaseHalf), box(bases[j]->Position(), kBaseHalf), 0))
                        << bases[i]->name << " on " << bases[j]->name;
            }
        }
    }
}

// The obstacles lie wholly on the screen, and neither a brick nor the disc a barrier sweeps as it
// turns meets a label or a button, in the modes with the enemy (his count under the clock) and
// with four players (every corner).
TEST(ArenaLayout, ObstaclesLieOnScreenClearOfEveryLabelAtAnyShape) {
    for (const Shape shape : kShapes) {
        for (const int players : {1, 4}) {
            SCOPED_TRACE(Describe(shape, 1) + " obstacles, " + std::to_string(players) +
                         (players == 1 ? " player" : " players"));
            OpenArena open(shape, 1);
            open.runtime.Prefs().SetInt("ObsLao", players);
            open.runtime.LoadSceneNow(1);
            open.runtime.Frame(1.0f / 60);
            const SceneObject* set = open.runtime.FindByName("Brick");
            ASSERT_TRUE(set->ActiveInHierarchy());
            const float halfWidth = open.runtime.VisibleHalfWidth();
            const float halfHeight = open.runtime.MainCamera().orthographicHalfHeight;
            const std::vector<SceneObject*> labels =
                open.UiObjects(open.runtime.FindByName("OverPanel"), false);
            ASSERT_GE(labels.size(), 30u);
            for (const SceneObject* piece : set->Children()) {
                Rect bounds = piece->ColliderBounds();
                if (piece->Get<BarrierScript>()) {
                    // Turning about its middle, it sweeps a disc as wide as it is long.
                    const Vec3 at = piece->Position();
                    const float reach = std::max(piece->sprite->size.x, piece->sprite->size.y) / 2;
                    bounds = {{at.x - reach, at.y - reach}, {at.x + reach, at.y + reach}};
                }
                EXPECT_TRUE(bounds.min.x >= -halfWidth && bounds.max.x <= halfWidth &&
                            bounds.min.y >= -halfHeight && bounds.max.y <= halfHeight)
                    << piece->name << " leaves the screen";
                for (const SceneObject* label : labels)
                    EXPECT_FALSE(Overlap(bounds, open.WorldRect(*label), 0))
                        << piece->name << " meets " << label->name;
            }
        }
    }
}

// Galaxian's result with each team winning: the title, the winners' names and pictures, the
// word, the final score, the tally and the buttons, apart and on the screen.
TEST(ArenaLayout, GalaxiansResultPanelFitsTheScreenAtAnyShape) {
    for (const Shape shape : kShapes) {
        for (const char* winners : {"WinThorHulk", "WinIronCaptain"}) {
            SCOPED_TRACE(Describe(shape, 3) + " " + winners);
            OpenArena open(shape, 3, "GalaxyPlayer");
            SceneObject* panel = open.runtime.FindByName("WinPanel");
            panel->SetActive(true);
            open.runtime.FindByName(winners)->SetActive(true);
            open.runtime.FindByName("FinalScore")->text->text = "10 : 10";
            open.runtime.Frame(1.0f / 60);
            std::vector<SceneObject*> shown;
            for (SceneObject* object : open.UiObjects(panel, true))
                if (object->ActiveInHierarchy() &&
                    (object->text || object->image || object->button))
                    shown.push_back(object);
            EXPECT_GE(shown.size(), 12u);
            ExpectApartAndOnScreen(open, shown);
        }
    }
}

TEST(ArenaLayout, AFullResultPanelFitsTheScreenAtAnyShape) {
    for (const Shape shape : kShapes) {
        for (const int arena : {1, 2}) {
            SCOPED_TRACE(Describe(shape, arena));
            OpenArena open(shape, arena);
            // Everything the panel can show at once: every winner, the enemy's win, the tally of
            // wins under them, four rows and the enemy's.
            SceneObject* panel = open.runtime.FindByName("OverPanel");
            panel->SetActive(true);
            open.runtime.FindByName("ThanosWinsText")->SetActive(true);
            open.runtime.FindByName("ThanosPointText2")->SetActive(true);
            open.runtime.FindByName("ThanosPointText2")->text->text = "99";
            for (const HeroInfo& info : kRoster) {
                const std::string name(info.name);
                open.runtime.FindByName("Winner" + name)->SetActive(true);
                open.runtime.FindByName(name + "Row")->SetActive(true);
                open.runtime.FindByName(name + "Text")->text->text =
                    arena == 1 ? ButtonCrossScript::BattleLabel(info.hero) + "99 / 99 > 99"
                               : ButtonCrossScript::CaptureLabel(info.hero) + "99";
            }
            open.runtime.FindByName("ResultLayout")->Get<StackLayout>()->Arrange();
            std::vector<SceneObject*> shown;
            for (SceneObject* object : open.UiObjects(panel, true))
                if (object->name != "ResultContent" && object->ActiveInHierarchy())
                    shown.push_back(object);
            EXPECT_EQ(shown.size(), 1u + 5 * 4 + 6 + 1 + 4 * 4 + 5 + 2)
                << "title, winners (line, glow, picture, words), the tally (row, caption, four "
                   "counts), legend, rows (row, picture, name, label), the enemy's row (count, "
                   "head, picture, name, caption), buttons";
            ExpectApartAndOnScreen(open, shown);
        }
    }
}

}  // namespace
}  // namespace sb
