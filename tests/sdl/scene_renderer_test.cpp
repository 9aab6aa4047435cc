#include "platform/sdl/scene_renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "canvas.h"
#include "platform/runtime.h"
#include "platform/sdl/font_finder.h"

namespace sb {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

/// A disc with a soft rim, so blending and scaling mistakes show at its edge.
SpriteImage SoftDisc(int size, std::uint8_t shade) {
    SpriteImage image{size, size,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    const float centre = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float distance = std::hypot(x - centre, y - centre) / (size * 0.5f);
            const float alpha = std::clamp((1 - distance) * 3, 0.0f, 1.0f);
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            // A lighter left half, so a flip or a turn changes the picture.
            pixel[0] = pixel[1] = pixel[2] = x < size / 2 ? 255 : shade;
            pixel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    return image;
}

/// A 32 x 32 square with corners rounded by 12 pixels: white inside a dark rim 3 pixels wide.
SpriteImage RoundedFrame() {
    constexpr int kSide = 32;
    constexpr float kRadius = 12;
    SpriteImage image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4)};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float cx = std::clamp(x + 0.5f, kRadius, kSide - kRadius);
            const float cy = std::clamp(y + 0.5f, kRadius, kSide - kRadius);
            const float inside = kRadius - std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>((y * kSide + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = inside < 3 ? 40 : 255;
            pixel[3] = static_cast<std::uint8_t>(std::lround(std::clamp(inside, 0.0f, 1.0f) * 255));
        }
    return image;
}

/// One of everything the renderer tints, scales, turns or flips, on a 320 x 200 screen where a
/// world unit is 20 pixels.
void BuildScene(Runtime& game) {
    game.Sprites().Add("disc", SoftDisc(24, 120));
    SceneObject& big = game.CreateObject("Big");
    big.sprite = SpriteDrawing{"disc", {0.2f, 0.6f, 1, 1}, {3, 3}};
    big.SetPosition({-4.3f, 0.2f, 0});
    SceneObject& turned = game.CreateObject("Turned");
    turned.sprite = SpriteDrawing{"disc", {1, 0.3f, 0.3f, 1}, {2, 2}, 1};
    turned.SetPosition({3.1f, 1.7f, 0});
    turned.SetRotation(33);
    SceneObject& flipped = game.CreateObject("Flipped");
    flipped.sprite = SpriteDrawing{"disc", {0.3f, 1, 0.3f, 0.5f}, {-2, 2}, 2};
    flipped.SetPosition({3.5f, 1.2f, 0});  // half over Turned, half see-through
    SceneObject& plain = game.CreateObject("Plain");
    plain.sprite = SpriteDrawing{"disc", {1, 1, 1, 1}, {1.2f, 1.2f}};  // drawn 24 x 24: as it is
    plain.SetPosition({0, -3, 0});
    SceneObject& bar = game.CreateObject("Bar");  // square corners reach far out when turned
    bar.sprite = SpriteDrawing{"", {0.9f, 0.9f, 0.2f, 1}, {4, 0.5f}, 3};
    bar.SetPosition({-1, 2.5f, 0});
    bar.SetRotation(20);
    SceneObject& trail = game.CreateObject("Trail");
    trail.line = Line{{{-7, -4, 0}, {-2, -4, 0}, {-2, -2, 0}}, 0.3f, {1, 1, 0, 1}};
    SceneObject& panel = game.CreateObject("Panel");
    panel.ui = UiRect{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {500, 120}};
    panel.image = Image{"", {0.1f, 0.2f, 0.7f, 0.6f}};  // a shade of its own colour
    panel.text = TextLabel{"Spin 7", 60, {1, 0.9f, 0.2f, 1}, true};
    // A frame whose corners keep their shape however wide it is drawn.
    game.Sprites().Add("frame", RoundedFrame());
    SceneObject& frame = game.CreateObject("Frame");
    frame.ui = UiRect{{1, 0}, {1, 0}, {1, 0}, {-30, 30}, {700, 400}};
    frame.image = Image{"frame", {1, 0.8f, 0.6f, 1}};
    frame.image->sliceBorder = 12;
    // A drawn card, kept compact: its gradient runs down and its corners are round.
    game.Sprites().AddVector(
        "card",
        R"svg(<svg width="100" height="60"><defs><linearGradient id="g" x1="0" y1="0" )svg"
        R"svg(x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/><stop offset="1" )svg"
        R"svg(stop-color="#4060a0"/></linearGradient></defs><rect x="2" y="2" width="96" )svg"
        R"svg(height="56" rx="14" fill="url(#g)" stroke="#202020" stroke-width="3"/></svg>)svg");
    SceneObject& card = game.CreateObject("Card");
    card.ui = UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 100}, {900, 420}};
    card.image = Image{"card", {1, 1, 1, 1}};
    card.image->sliceBorder = 18;
}

/// A scene renderer drawing into a plain surface laid out like a window's.
class Canvas : public test::Canvas {
  public:
    explicit Canvas(SceneRenderer::Method method, std::uint32_t format = SDL_PIXELFORMAT_ARGB8888)
        : test::Canvas(kWidth, kHeight, method, true, nullptr, format) {}
    /// As the play loop draws: once what the frame shows is there.
    bool DrawIfChanged(Runtime& game) {
        while (Scene().Loading(game)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Scene().DrawIfChanged(game);
    }
    SceneRenderer* const scene = &Scene();
};

class SceneRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(FindSansSerifFonts().regular.empty()) << "no sans-serif font installed";
        game.AddScene(0, "Pictures", BuildScene);
        game.ScreenSize() = {kWidth, kHeight};
        game.LoadSceneNow(0);
    }

    Runtime game;
};

/// Whether two canvases hold the same picture, give or take rounding.
::testing::AssertionResult SamePicture(const Canvas& a, const Canvas& b) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const int difference = std::abs(static_cast<int>((a.Colour(x, y) >> shift) & 255) -
                                                static_cast<int>((b.Colour(x, y) >> shift) & 255));
                if (difference > 3)
                    return ::testing::AssertionFailure() << "differs at " << x << ", " << y;
            }
    return ::testing::AssertionSuccess();
}

TEST_F(SceneRendererTest, EveryLayoutOfTheScreenShowsTheSameColours) {
    // A browser's canvas keeps its bytes red first, a desktop window blue first, and the rest
    // are left to SDL. On every one the pictures blended by our own loops (turned, stretched,
    // shaded) come out alike, and so does a frame redrawn where it changed, which cuts the
    // card's stretched middle.
    const struct {
        const char* name;
        std::uint32_t format;
    } layouts[] = {
        {"ABGR8888", SDL_PIXELFORMAT_ABGR8888}, {"XBGR8888", SDL_PIXELFORMAT_XBGR8888},
        {"RGBA8888", SDL_PIXELFORMAT_RGBA8888}, {"BGRA8888", SDL_PIXELFORMAT_BGRA8888},
        {"RGB888", SDL_PIXELFORMAT_RGB888},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        game.LoadSceneNow(0);
        Canvas desktop(SceneRenderer::Method::Fastest);
        Canvas other(SceneRenderer::Method::Fastest, layout.format);
        ASSERT_TRUE(desktop.DrawIfChanged(game));
        ASSERT_TRUE(other.DrawIfChanged(game));
        EXPECT_TRUE(SamePicture(desktop, other)) << "the first frame";
        // Frames drawn again only where they changed.
        game.FindByName("Turned")->SetRotation(71);
        game.FindByName("Frame")->ui->size.x = 900;
        ASSERT_TRUE(desktop.DrawIfChanged(game));
        ASSERT_TRUE(other.DrawIfChanged(game));
        EXPECT_TRUE(SamePicture(desktop, other)) << "a frame drawn in part";
    }
}

TEST_F(SceneRendererTest, TheFastWayDrawsWhatDrawingEverythingStraightDraws) {
    // Pictures kept ready at their size and tint, and frames that redraw only what changed,
    // against every frame drawn whole straight from the textures.
    Canvas fastest(SceneRenderer::Method::Fastest);
    Canvas straight(SceneRenderer::Method::Straight);
    ASSERT_TRUE(fastest.DrawIfChanged(game));
    straight.scene->Draw(game);
    ASSERT_TRUE(SamePicture(fastest, straight)) << "the first frame";
    const std::uint32_t background = straight.At(0, 0);
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) drawn += straight.At(x, y) != background;
    EXPECT_GT(drawn, 5000) << "the scene was drawn at all";

    const auto object = [this](const char* name) { return game.FindByName(name); };
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"one moves under another",
         [&] {
             object("Turned")->SetPosition({3.4f, 1.5f, 0});
         }},
        {"one turns", [&] { object("Turned")->SetRotation(71); }},
        {"a bar turns", [&] { object("Bar")->SetRotation(65); }},
        {"one moves far",
         [&] {
             object("Plain")->SetPosition({-6, 3.5f, 0});
         }},
        {"one goes", [&] { object("Flipped")->SetActive(false); }},
        {"and comes back", [&] { object("Flipped")->SetActive(true); }},
        {"a label changes", [&] { object("Panel")->text->text = "Spin 12"; }},
        {"a framed panel grows", [&] { object("Frame")->ui->size.x = 900; }},
        {"a card grows",
         [&] {
             object("Card")->ui->size = {1000, 500};
         }},
        {"something moves over the card",
         [&] {
             object("Big")->SetPosition({-1, -1, 0});
         }},
        {"and goes on growing", [&] { object("Frame")->ui->size.x = 960; }},
        {"a line bends", [&] { object("Trail")->line->points[2].x = -1; }},
        {"draw order changes", [&] { object("Flipped")->sprite->order = 0; }},
        {"the background changes",
         [&] {
             game.MainCamera().background = {0.4f, 0.3f, 0.2f, 1};
         }},
    };
    int partial = 0;
    for (const auto& c : changes) {
        c.change();
        ASSERT_TRUE(fastest.DrawIfChanged(game)) << c.what;
        partial += fastest.scene->LastChange() != nullptr;
        straight.scene->Draw(game);
        ASSERT_TRUE(SamePicture(fastest, straight)) << c.what;
    }
    EXPECT_GE(partial, 6) << "most of these frames redrew only a part";

    // A turned picture fading out is new every frame: past a few copies of it, each is made
    // over the one shown longest ago, and shows its own alpha.
    for (int step = 1; step <= 8; ++step) {
        object("Turned")->sprite->color.a = 1 - 0.1f * static_cast<float>(step);
        ASSERT_TRUE(fastest.DrawIfChanged(game)) << "fading, step " << step;
        EXPECT_NE(fastest.scene->LastChange(), nullptr) << "fading, step " << step;
        straight.scene->Draw(game);
        ASSERT_TRUE(SamePicture(fastest, straight)) << "fading, step " << step;
    }
}

TEST_F(SceneRendererTest, OnlyAFrameThatLooksDifferentIsDrawnAgain) {
    Canvas canvas(SceneRenderer::Method::Fastest);
    ASSERT_TRUE(canvas.DrawIfChanged(game)) << "the first frame";
    EXPECT_FALSE(canvas.DrawIfChanged(game)) << "nothing changed";
    game.Frame(1.0f / 60);
    EXPECT_FALSE(canvas.DrawIfChanged(game)) << "a frame went by, nothing moved";

    const auto object = [this](const char* name) { return game.FindByName(name); };
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"moved by a pixel",
         [&] {
             object("Big")->SetPosition({-4.25f, 0.2f, 0});
         }},
        {"turned", [&] { object("Turned")->SetRotation(34); }},
        {"tinted",
         [&] {
             object("Plain")->sprite->color = {1, 1, 0.9f, 1};
         }},
        // Same name, size and place: only the new pixels tell, so a texture that comes back at
        // the freed one's address must not pass for the old picture.
        {"new picture under the old name", [&] { game.Sprites().Add("disc", SoftDisc(24, 60)); }},
        {"label text", [&] { object("Panel")->text->text = "Spin 8"; }},
        {"a frame's border", [&] { object("Frame")->image->sliceBorder = 8; }},
        {"background",
         [&] {
             game.MainCamera().background = {0.3f, 0.1f, 0.1f, 1};
         }},
        {"hidden", [&] { object("Flipped")->SetActive(false); }},
        {"line", [&] { object("Trail")->line->points[2].y = -1.5f; }},
        {"screen size",
         [&] {
             game.ScreenSize() = {kWidth - 10, kHeight};
         }},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_TRUE(canvas.DrawIfChanged(game)) << c.what;
        EXPECT_FALSE(canvas.DrawIfChanged(game)) << c.what << ", then nothing";
    }
    canvas.scene->Invalidate();
    EXPECT_TRUE(canvas.DrawIfChanged(game)) << "the window lost its picture";
}

// A nine-sliced frame drawn wider keeps its corners pixel for pixel; stretched whole, the
// same picture's corners smear.
TEST_F(SceneRendererTest, ASlicedFrameKeepsItsCornersAtAnyWidth) {
    SceneObject& frame = *game.FindByName("Frame");
    // The frame's top-right corner is pinned to (kWidth - 5, 5); it is 67 pixels tall.
    const auto corners = [&](float width) {
        frame.ui->size.x = width;
        Canvas canvas(SceneRenderer::Method::Straight);
        canvas.scene->Draw(game);
        const Rect rect = game.Ui().ScreenRect(frame);
        std::vector<std::uint32_t> pixels;
        // The two right-hand corners, 20 x 20 pixels each.
        const int right = static_cast<int>(std::lround(rect.max.x));
        const int top = static_cast<int>(std::lround(rect.min.y));
        const int bottom = static_cast<int>(std::lround(rect.max.y));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                pixels.push_back(canvas.At(right - 20 + x, top + y));
                pixels.push_back(canvas.At(right - 20 + x, bottom - 20 + y));
            }
        return pixels;
    };
    const std::vector<std::uint32_t> narrow = corners(700);
    EXPECT_EQ(corners(1200), narrow);
    EXPECT_EQ(corners(1650), narrow);
    frame.image->sliceBorder = 0;
    EXPECT_NE(corners(1650), narrow) << "stretched whole, the corners would smear";
}

// A backdrop that fills the screen with opaque pixels hides (and spares drawing) the ones
// under it; any other lets them show.
TEST_F(SceneRendererTest, ABackdropHidesTheOnesUnderItOnlyWhereItIsOpaque) {
    const auto svg = [](int width) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"100\" "
               "viewBox=\"0 0 160 100\"><rect width=\"" +
               std::to_string(width) + "\" height=\"100\" fill=\"#0000ff\"/></svg>";
    };
    ASSERT_TRUE(game.Sprites().AddVector("blue", svg(160)));
    ASSERT_TRUE(game.Sprites().AddVector("blue left", svg(120)));
    game.Sprites().Add(
        "red", SpriteImage{2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}});
    game.Sprites().Add("clear", SpriteImage{2, 2, std::vector<std::uint8_t>(16, 0)});
    const auto backdrop = [&](const char* name, const char* sprite, Color tint, Vec2 size) {
        SceneObject& object = game.CreateObject(name);
        object.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, size};
        object.image = Image{sprite, tint};
        object.image->backdrop = true;
        return object.Handle();
    };
    backdrop("Under", "red", {1, 1, 1, 1}, {0, 0});
    const struct {
        const char* what;
        const char* sprite;
        Color tint;
        Vec2 size;
        int red;  // in the bottom-right corner, where nothing else is drawn
    } cases[] = {
        {"opaque, the whole screen", "blue", {1, 1, 1, 1}, {0, 0}, 0},
        {"half see-through", "blue", {1, 1, 1, 0.5f}, {0, 0}, 128},
        {"smaller than the screen", "blue", {1, 1, 1, 1}, {-40, -40}, 255},
        {"transparent at the right", "blue left", {1, 1, 1, 1}, {0, 0}, 255},
        {"wholly transparent", "clear", {1, 1, 1, 1}, {0, 0}, 255},
    };
    for (const auto& c : cases) {
        const ObjectHandle over = backdrop("Over", c.sprite, c.tint, c.size);
        Canvas canvas(SceneRenderer::Method::Fastest);
        canvas.scene->Draw(game);
        const int red = static_cast<int>((canvas.At(kWidth - 2, kHeight - 2) >> 16) & 255);
        EXPECT_NEAR(red, c.red, 8) << c.what;
        over->Destroy();
        game.Frame(1.0f / 60);
    }
}

}  // namespace
}  // namespace sb
