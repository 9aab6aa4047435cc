#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "canvas.h"
#include "platform/runtime.h"
#include "platform/sdl/svg_rasteriser.h"
#include "scenes/game_art.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "settings/hero_roster.h"

namespace sb {
namespace {

struct Shape {
    int width;
    int height;
};
// 16:9, 4:3, 21:9 and two portraits, small enough to draw many times.
constexpr Shape kShapes[] = {{960, 540}, {800, 600}, {1260, 540}, {600, 800}, {540, 960}};

struct Mode {
    const char* name;
    std::vector<std::pair<std::string, int>> prefs;
    int scene;
};

/// A scene of the game drawn by the game's renderer into a plain surface, so the pixels can be
/// compared with and without one of its pieces.
class DrawnScene {
  public:
    DrawnScene(const Mode& mode, Shape shape)
        : runtime_(PreferenceStore(), 3), canvas_(shape.width, shape.height), shape_(shape) {
        ResetClassState();
        runtime_.Assets() =
            AssetFolder(std::filesystem::path(SPINBRAWL_TEST_DATA) / ".." / "assets");
        runtime_.Sprites().SetRasteriser(RasteriseSvg);
        RegisterScenes(runtime_);
        RegisterGameArt(runtime_);
        runtime_.ScreenSize() = {shape.width, shape.height};
        for (const auto& [key, value] : mode.prefs) runtime_.Prefs().SetInt(key, value);
        runtime_.LoadSceneNow(mode.scene);
        runtime_.Frame(1.0f / 60);
    }
    ~DrawnScene() { ResetClassState(); }

    Runtime& Game() { return runtime_; }
    bool Ready() const { return canvas_.Ready(); }

    std::vector<std::uint32_t> Draw() { return canvas_.Draw(runtime_); }

    /// What changes when `hide` takes one piece away (and `show` puts it back).
    struct Change {
        /// Pixels that change inside `where` grown by `slack`, and outside it.
        int inside = 0;
        int outside = 0;
        /// How the piece stands out from what lies under it: the contrast ratio (1 to 21) that
        /// nine in ten of the changed pixels inside stay below.
        double contrast = 1;
    };
    template <class Hide, class Show>
    Change Changed(const Rect& where, float slack, Hide hide, Show show) {
        const std::vector<std::uint32_t> with = Draw();
        hide();
        const std::vector<std::uint32_t> without = Draw();
        show();
        Change change;
        std::vector<double> ratios;
        for (int y = 0; y < shape_.height; ++y) {
            for (int x = 0; x < shape_.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * shape_.width + x);
                if (with[i] == without[i]) continue;
                const bool in = x + 0.5f >= where.min.x - slack &&
                                x + 0.5f <= where.max.x + slack &&
                                y + 0.5f >= where.min.y - slack && y + 0.5f <= where.max.y + slack;
                (in ? change.inside : change.outside) += 1;
                if (!in) continue;
                const double a = Luminance(with[i]);
                const double b = Luminance(without[i]);
                ratios.push_back((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        }
        if (!ratios.empty()) {
            const auto at = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() * 9 / 10);
            std::nth_element(ratios.begin(), at, ratios.end());
            change.contrast = *at;
        }
        return change;
    }

    /// The relative luminance of an ARGB8888 pixel, 0 for black to 1 for white.
    static double Luminance(std::uint32_t pixel) {
        const auto linear = [](std::uint32_t byte) {
            const double c = static_cast<double>(byte & 255) / 255;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
    }

  private:
    Runtime runtime_;
    test::Canvas canvas_;
    Shape shape_;
};

bool Shown(const SceneObject& object) {
    return !object.IsDestroyed() && object.ActiveInHierarchy();
}

/// The screen rectangle a world sprite may cover, whatever its turn.
Rect SpriteBounds(Runtime& runtime, const SceneObject& object) {
    const Screen& screen = runtime.ScreenSize();
    const Vec2 centre = runtime.MainCamera().WorldToScreen(XY(object.Position()), screen);
    const float pixelsPerUnit = runtime.MainCamera().PixelsPerUnit(screen);
    const float reach =
        std::hypot(object.sprite->size.x, object.sprite->size.y) * 0.5f * pixelsPerUnit;
    return {{centre.x - reach, centre.y - reach}, {centre.x + reach, centre.y + reach}};
}

std::string Where(const Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
    return text;
}

/// A piece of text must stand out from what lies under it at least this much (the contrast
/// ratio asked of large text on screens).
constexpr double kLeastContrast = 3;

/// Every hero in play and every player's button is drawn, and only where the layout puts it;
/// the buttons sit in their players' corners.
void ExpectHeroesAndButtonsInPlace(DrawnScene& drawn, Shape shape, int leastHeroes) {
    Runtime& game = drawn.Game();
    int heroes = 0;
    int buttons = 0;
    for (const HeroInfo& info : kRoster) {
        SceneObject* hero = game.FindByName(std::string(info.name));
        ASSERT_NE(hero, nullptr);
        if (!Shown(*hero) || !hero->sprite) continue;
        ++heroes;
        const SpriteDrawing sprite = *hero->sprite;
        const auto seen = drawn.Changed(
            SpriteBounds(game, *hero), 2, [&] { hero->sprite.reset(); },
            [&] { hero->sprite = sprite; });
        EXPECT_GT(seen.inside, 50) << info.name << " is drawn";
        EXPECT_EQ(seen.outside, 0) << info.name << " only at " << Where(SpriteBounds(game, *hero));

        SceneObject* button = game.FindByName(std::string(info.name) + "Button");
        ASSERT_NE(button, nullptr);
        if (!Shown(*button)) continue;
        ++buttons;
        const Rect rect = game.Ui().ScreenRect(*button);
        // In the player's own corner: Thor top left, Captain top right, Hulk bottom left, Iron
        // bottom right; on a view turned a quarter clockwise, where those corners went.
        bool left = info.hero == Hero::Thor || info.hero == Hero::Hulk;
        bool top = info.hero == Hero::Thor || info.hero == Hero::Captain;
        if (game.MainCamera().quarterTurn) std::tie(left, top) = std::pair{!top, left};
        const float midX = (rect.min.x + rect.max.x) / 2;
        const float midY = (rect.min.y + rect.max.y) / 2;
        EXPECT_EQ(midX < shape.width / 2.0f, left) << info.name << " button";
        EXPECT_EQ(midY < shape.height / 2.0f, top) << info.name << " button";
        const Image image = *button->image;
        const auto pad = drawn.Changed(
            rect, 1, [&] { button->image.reset(); }, [&] { button->image = image; });
        EXPECT_GT(pad.inside, rect.Width() * rect.Height() / 3) << info.name << " button";
        EXPECT_EQ(pad.outside, 0) << info.name << " button only at " << Where(rect);
    }
    EXPECT_GE(heroes, leastHeroes);
    EXPECT_GE(buttons, 1);
}

/// Every shown label with a text (below `under`, or anywhere when null) is drawn, only inside
/// its rectangle, and stands out from what lies under it. Returns how many there were.
int ExpectLabelsInPlace(DrawnScene& drawn, const SceneObject* under) {
    Runtime& game = drawn.Game();
    int labels = 0;
    for (SceneObject* object : game.ObjectsInHierarchyOrder()) {
        if (!object->ui || !object->text || object->text->text.empty() || !Shown(*object)) continue;
        bool below = !under;
        for (const SceneObject* up = object; up && !below; up = up->Parent()) below = up == under;
        if (!below) continue;
        ++labels;
        const std::string text = object->text->text;
        const Rect rect = game.Ui().ScreenRect(*object);
        const auto seen = drawn.Changed(
            rect, 2, [&] { object->text->text.clear(); }, [&] { object->text->text = text; });
        EXPECT_GT(seen.inside, 10) << object->name << " \"" << text << "\" is drawn";
        EXPECT_EQ(seen.outside, 0) << object->name << " \"" << text << "\" only at " << Where(rect);
        EXPECT_GE(seen.contrast, kLeastContrast) << object->name << " \"" << text << "\"";
    }
    return labels;
}

// Every hero in play, every label with a text and every player's button is drawn, and drawn
// only where the layout puts it: taking it away changes pixels there and nowhere else. In both
// looks every label stands out from what lies under it.
TEST(SceneRender, HeroesLabelsAndPlayerButtonsAreDrawnWhereTheLayoutPutsThem) {
    const Mode modes[] = {
        {"battle, four players", {{"HowManyPlayer", 4}}, 1},
        {"battle, one player with the enemy and obstacles", {{"ObsLao", 1}}, 1},
        {"capture, four players", {{"HowManyPlayer", 4}}, 2},
        {"Galaxian, four players", {{"GalaxyPlayer", 4}}, 3},
    };
    for (const Mode& plain : modes) {
        for (const bool dark : {false, true}) {
            Mode mode = plain;
            if (dark) mode.prefs.emplace_back("DarkMode", 1);
            for (const Shape shape : kShapes) {
                SCOPED_TRACE(std::string(mode.name) + (dark ? ", dark," : ", light,") + " at " +
                             std::to_string(shape.width) + "x" + std::to_string(shape.height));
                DrawnScene drawn(mode, shape);
                ASSERT_TRUE(drawn.Ready());
                ExpectHeroesAndButtonsInPlace(drawn, shape, mode.scene == 3 ? 0 : 1);
                EXPECT_GE(ExpectLabelsInPlace(drawn, nullptr), 5);
            }
        }
    }
}

// The same for the menu: its main screen, each panel open over it and the loading screen, in
// both looks, lying down and standing up.
TEST(SceneRender, EveryPanelOfTheMenuIsDrawnWhereTheLayoutPutsItInBothLooks) {
    const char* views[] = {"",
                           "PlayerChoicePanel",
                           "PanelFour",
                           "ControlPanel",
                           "NoticePanel",
                           "CreditsPanel",
                           "ShopPanel",
                           "LoadingScreen"};
    const Shape shapes[] = {{960, 540}, {800, 600}, {600, 800}};
    for (const bool dark : {false, true}) {
        Mode menu{"the menu", {}, 0};
        if (dark) menu.prefs.emplace_back("DarkMode", 1);
        for (const Shape shape : shapes) {
            for (const char* view : views) {
                SCOPED_TRACE(std::string(*view ? view : "main screen") +
                             (dark ? ", dark," : ", light,") + " at " +
                             std::to_string(shape.width) + "x" + std::to_string(shape.height));
                DrawnScene drawn(menu, shape);
                ASSERT_TRUE(drawn.Ready());
                Runtime& game = drawn.Game();
                SceneObject* panel = *view ? game.FindByName(view) : nullptr;
                if (panel) panel->SetActive(true);
                // A chosen background's marker.
                if (std::string(view) == "ShopPanel") game.FindByName("BGInUse2")->SetActive(true);
                EXPECT_GE(ExpectLabelsInPlace(drawn, panel), 1);
            }
        }
    }
}

}  // namespace
}  // namespace sb
