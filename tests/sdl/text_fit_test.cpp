#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/text_cache.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"

namespace sb {
namespace {

struct Shape {
    int width;
    int height;
};
// The layout tests' shapes, and the wide and narrow ones players met: 16:9, 21:9, 4:3, upright.
constexpr Shape kShapes[] = {{1920, 1080}, {1280, 720}, {2560, 1080}, {1280, 540}, {1024, 768},
                             {800, 600},   {600, 800},  {480, 720},   {1080, 1920}};

/// The game's fonts, rendering as the window's renderer does, into a plain surface.
class Fonts {
  public:
    Fonts() {
        std::string error;
        started_ = TextCache::Start(error);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (started_ && renderer_)
            texts_ = std::make_unique<TextCache>(renderer_, FindSansSerifFonts());
    }
    ~Fonts() {
        texts_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (started_) TextCache::Stop();
    }
    TextCache* Texts() { return texts_.get(); }

  private:
    bool started_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextCache> texts_;
};

/// Every shown label's text, drawn as the renderer draws it (its font size on this screen,
/// wrapped at its rectangle's width), stays inside its rectangle: no word runs past its sides,
/// and a text wraps onto more lines only where its rectangle holds them. Returns how many
/// labels there were.
int ExpectTextsFit(Runtime& game, TextCache& texts) {
    int labels = 0;
    for (const SceneObject* object : game.ObjectsInHierarchyOrder()) {
        if (!object->ui || !object->text || object->text->text.empty() ||
            !object->ActiveInHierarchy())
            continue;
        const TextLabel& label = *object->text;
        // Drawn as columns, each on one line (see the text columns' own test).
        if (label.columnMark != '\0') continue;
        const float pixels = game.Ui().FontSize(label) * game.Ui().Scale();
        const Rect rect = game.Ui().ScreenRect(*object);
        const int size = static_cast<int>(std::lround(pixels));
        const auto get = [&](int wrap) {
            return texts.Get(label.text, size, label.bold, label.align, wrap, label.monospace,
                             label.display);
        };
        const TextCache::Entry* wrapped = get(static_cast<int>(rect.max.x - rect.min.x));
        EXPECT_NE(wrapped, nullptr) << object->name;
        if (!wrapped) continue;
        const int wrappedHeight = wrapped->height;
        const int wrappedWidth = wrapped->width;
        const TextCache::Entry* natural = get(0);
        EXPECT_NE(natural, nullptr) << object->name;
        if (!natural) continue;
        ++labels;
        EXPECT_LE(wrappedWidth, rect.max.x - rect.min.x + 1)
            << object->name << " \"" << label.text << "\" runs past its sides";
        EXPECT_TRUE(wrappedHeight <= natural->height ||
                    wrappedHeight <= rect.max.y - rect.min.y + 1)
            << object->name << " \"" << label.text << "\" wraps onto " << wrappedHeight
            << " px of lines in a box " << rect.max.y - rect.min.y << " px tall";
    }
    texts.EndFrame();
    return labels;
}

std::string Describe(const std::string& what, Shape shape) {
    return what + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

/// A scene opened in a fresh runtime on a screen of `shape`, with `prefs` stored first.
class OpenScene {
  public:
    OpenScene(Shape shape, int scene, const std::vector<std::pair<const char*, int>>& prefs)
        : runtime(PreferenceStore(), 3) {
        ResetClassState();
        RegisterScenes(runtime);
        runtime.ScreenSize() = {shape.width, shape.height};
        for (const auto& [key, value] : prefs) runtime.Prefs().SetInt(key, value);
        runtime.LoadSceneNow(scene);
        runtime.Frame(1.0f / 60);
    }
    ~OpenScene() { ResetClassState(); }
    Runtime runtime;
};

// Every view of the menu: the main screen, each panel and the loading screen.
TEST(TextFit, EveryTextOfTheMenuFitsItsBoxAtEveryShape) {
    Fonts fonts;
    ASSERT_NE(fonts.Texts(), nullptr);
    const char* views[] = {"",
                           "PlayerChoicePanel",
                           "PanelOne",
                           "PanelTwo",
                           "PanelThree",
                           "PanelFour",
                           "ControlPanel",
                           "CreditsPanel",
                           "NoticePanel",
                           "ShopPanel",
                           "LoadingScreen"};
    for (const Shape shape : kShapes) {
        for (const char* view : views) {
            SCOPED_TRACE(Describe(*view ? view : "the main screen", shape));
            OpenScene menu(shape, 0, {});
            if (*view) menu.runtime.FindByName(view)->SetActive(true);
            EXPECT_GE(ExpectTextsFit(menu.runtime, *fonts.Texts()), 3);
        }
    }
}

// What players read during a match, as each kind of match opens.
TEST(TextFit, EveryTextOfAMatchFitsItsBoxAtEveryShape) {
    Fonts fonts;
    ASSERT_NE(fonts.Texts(), nullptr);
    const struct {
        const char* name;
        int scene;
        std::vector<std::pair<const char*, int>> prefs;
    } matches[] = {
        {"battle, four players", 1, {{"HowManyPlayer", 4}}},
        {"hardcore battle", 1, {{"HowManyPlayer", 3}, {"HardCore", 1}}},
        {"one player against the enemy among the obstacles", 1, {{"ObsLao", 1}}},
        {"smart enemy", 1, {{"SmartThanos", 21}}},
        {"capture", 2, {{"HowManyPlayer", 4}}},
        {"Galaxian, four players", 3, {{"GalaxyPlayer", 4}}},
        {"Galaxian, three players", 3, {{"GalaxyPlayer", 3}}},
    };
    for (const Shape shape : kShapes) {
        for (const auto& match : matches) {
            SCOPED_TRACE(Describe(match.name, shape));
            OpenScene open(shape, match.scene, match.prefs);
            EXPECT_GE(ExpectTextsFit(open.runtime, *fonts.Texts()), 5);
        }
    }
}

}  // namespace
}  // namespace sb
