#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/raster_worker.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/text_cache.h"

namespace sb {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

/// Soft edges and a gradient, so a raster made another way would show.
std::string Badge(const char* colour) {
    return std::string(R"svg(<svg width="40" height="40"><defs><radialGradient id="g">)svg"
                       R"svg(<stop offset="0" stop-color="#ffffff"/><stop offset="1" )svg") +
           "stop-color=\"" + colour +
           R"svg("/></radialGradient></defs><circle cx="20" cy="20" r="18" fill="url(#g)"/></svg>)svg";
}

UiRect Box(Vec2 offset, Vec2 size) {
    return UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

/// A world sprite, a button showing now and a hidden panel with a picture and a label.
void BuildPanels(Runtime& game) {
    game.Sprites().AddVector("Shown", Badge("#2060c0"));
    game.Sprites().AddVector("Hidden", Badge("#c02060"));
    game.Sprites().AddVector("Walker", Badge("#20a040"));
    game.Sprites().AddVector("Step1", Badge("#40c060"));
    game.Sprites().AddVector("Step2", Badge("#60e080"));
    SceneObject& walker = game.CreateObject("Walker");
    walker.sprite = SpriteDrawing{"Walker", Color{}, {3, 3}, 0};
    walker.sprite->poseFlag = "Walking";
    walker.sprite->poses = {"Step1", "Step2"};
    SceneObject& canvas = game.CreateObject("Canvas");
    canvas.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    SceneObject& button = game.CreateObject("Button", &canvas);
    button.ui = Box({-100, 0}, {120, 120});
    button.image = Image{"Shown", {1, 1, 1, 1}};
    SceneObject& panel = game.CreateObject("Panel", &canvas);
    panel.ui = Box({200, 0}, {300, 300});
    panel.image = Image{"Hidden", {0.9f, 0.8f, 1, 0.9f}};
    SceneObject& label = game.CreateObject("Label", &panel);
    label.ui = Box({0, 0}, {280, 60});
    label.text = TextLabel{"Ready ahead", 36};
    panel.SetActive(false);
}

/// A game and the renderer drawing it into a plain surface.
class Drawn {
  public:
    Drawn() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        std::string error;
        started_ = TextCache::Start(error);
        texts_ = std::make_unique<TextCache>(renderer_, FindSansSerifFonts());
        scene_ = std::make_unique<SceneRenderer>(renderer_, *texts_);
        game_.ScreenSize() = {kWidth, kHeight};
        game_.AddScene(0, "Panels", BuildPanels);
        game_.AddScene(1, "Other", [](Runtime& game) {
            game.Sprites().AddVector("Other", Badge("#808000"));
            game.CreateObject("Other").sprite = SpriteDrawing{"Other", Color{}, {6, 6}, 0};
        });
    }
    ~Drawn() {
        scene_.reset();
        texts_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (started_) TextCache::Stop();
    }
    bool Ready() const { return renderer_ && started_; }
    Runtime& Game() { return game_; }
    SceneRenderer& Scene() { return *scene_; }
    TextCache& Texts() { return *texts_; }

    std::vector<std::uint32_t> Pixels() const {
        const auto* pixels = static_cast<const std::uint32_t*>(surface_->pixels);
        return {pixels, pixels + static_cast<std::size_t>(kWidth) * kHeight};
    }
    void Present() { SDL_RenderPresent(renderer_); }
    std::vector<std::uint32_t> Draw() {
        scene_->Draw(game_);
        Present();
        return Pixels();
    }
    /// Plays frames, drawn as the play loop draws them, until nothing is left to make ready
    /// (the worker runs on its own time, so it is given a moment between frames).
    void FramesUntilWarm() {
        for (int frame = 0; frame < 400; ++frame) {
            game_.Frame(1.0f / 60);
            if (scene_->DrawIfChanged(game_)) SDL_RenderPresent(renderer_);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

  private:
    Runtime game_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool started_ = false;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SceneRenderer> scene_;
};

// A panel hidden when the scene loads has its picture rasterised and its text rendered before
// it opens: the frame it first shows makes neither. So are a walker's poses before its first
// step.
TEST(SceneWarming, AHiddenPanelIsReadyBeforeItOpens) {
    Drawn drawn;
    ASSERT_TRUE(drawn.Ready());
    drawn.Game().LoadSceneNow(0);
    drawn.FramesUntilWarm();
    const int rasters = drawn.Scene().RastersMadeAtOnce();
    const int texts = drawn.Texts().RenderCount();
    drawn.Game().FindByName("Panel")->SetActive(true);
    drawn.Game().Frame(1.0f / 60);
    ASSERT_TRUE(drawn.Scene().DrawIfChanged(drawn.Game()));
    EXPECT_EQ(drawn.Scene().RastersMadeAtOnce(), rasters) << "no rasterising on its first frame";
    EXPECT_EQ(drawn.Texts().RenderCount(), texts) << "no text rendered on its first frame";

    drawn.Game().FindByName("Walker")->animation.SetBool("Walking", true);
    for (int frame = 0; frame < 30; ++frame) {
        drawn.Game().Frame(1.0f / 60);
        drawn.Scene().DrawIfChanged(drawn.Game());
    }
    EXPECT_EQ(drawn.Scene().RastersMadeAtOnce(), rasters) << "both poses were ready";
}

// Pictures look the same whichever way they became ready: made at once by the frame that needs
// them before the worker delivered them, delivered by the worker, or (a scene built without
// loading, which nothing warms) rasterised by the frame as before.
TEST(SceneWarming, PicturesAreTheSameMadeAtOnceOrAhead) {
    Drawn plain;
    ASSERT_TRUE(plain.Ready());
    BuildPanels(plain.Game());
    plain.Game().FindByName("Panel")->SetActive(true);
    const std::vector<std::uint32_t> expected = plain.Draw();

    Drawn early;
    early.Game().LoadSceneNow(0);
    early.Game().FindByName("Panel")->SetActive(true);
    EXPECT_EQ(early.Draw(), expected) << "needed before the worker had them";
    EXPECT_GT(early.Scene().RastersMadeAtOnce(), 0);

    Drawn ahead;
    ahead.Game().LoadSceneNow(0);
    ahead.FramesUntilWarm();
    ahead.Game().FindByName("Panel")->SetActive(true);
    EXPECT_EQ(ahead.Draw(), expected) << "delivered by the worker";
}

// A hidden panel drawn only through copies made ahead keeps the copies, not its raster and
// text as well; they come back, the same, once the panel is drawn another way (a new tint).
TEST(SceneWarming, AHiddenPanelKeepsOnlyItsCopiesUntilDrawnOtherwise) {
    const Color gold{1, 0.85f, 0.2f, 1};
    const Color pressed{0.7f, 0.6f, 0.8f, 0.9f};
    Drawn plain;
    ASSERT_TRUE(plain.Ready());
    BuildPanels(plain.Game());
    plain.Game().FindByName("Label")->text->color = gold;
    plain.Game().FindByName("Panel")->SetActive(true);
    const std::vector<std::uint32_t> opened = plain.Draw();

    Drawn drawn;
    drawn.Game().LoadSceneNow(0);
    drawn.Game().FindByName("Label")->text->color = gold;
    drawn.FramesUntilWarm();
    EXPECT_EQ(drawn.Scene().PicturesReleased(), 2) << "the panel's raster and its label";
    const int rasters = drawn.Scene().RastersMadeAtOnce();
    drawn.Game().FindByName("Panel")->SetActive(true);
    EXPECT_EQ(drawn.Draw(), opened);
    EXPECT_EQ(drawn.Scene().RastersMadeAtOnce(), rasters) << "its first frame draws the copies";

    for (Drawn* each : {&plain, &drawn}) {
        each->Game().FindByName("Panel")->image->color = pressed;
        for (int frame = 0; frame < 3; ++frame) each->Draw();
    }
    EXPECT_EQ(drawn.Draw(), plain.Draw());
    EXPECT_EQ(drawn.Scene().RastersMadeAtOnce(), rasters + 1) << "the raster came back once";
}

// Large panels of one nine-sliced picture share the raster of the largest one up to twice their
// size (sizes in reference units: a quarter as many pixels), the one the frame then draws from;
// one much smaller still gets a raster of its own.
TEST(SceneWarming, LargePanelsOfNearlyOneSizeShareARaster) {
    const struct {
        float second;
        std::size_t rasters;
    } cases[] = {{1500, 1}, {1100, 1}, {900, 2}, {300, 2}};
    for (const auto& each : cases) {
        Drawn drawn;
        ASSERT_TRUE(drawn.Ready());
        drawn.Game().AddScene(2, "Panels", [&](Runtime& game) {
            game.Sprites().AddVector("Frame", Badge("#4080c0"));
            SceneObject& canvas = game.CreateObject("Canvas");
            canvas.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
            const auto panel = [&](const char* name, Vec2 at, float side) {
                SceneObject& made = game.CreateObject(name, &canvas);
                made.ui = Box(at, {side, side});
                made.image = Image{"Frame", {1, 0.9f, 0.8f, 1}};
                made.image->sliceBorder = 12;
            };
            panel("Large", {-300, 0}, 2000);
            panel("Second", {500, 0}, each.second);
        });
        drawn.Game().LoadSceneNow(2);
        drawn.FramesUntilWarm();
        EXPECT_EQ(drawn.Scene().RastersKept(), each.rasters) << each.second;
        const int rasters = drawn.Scene().RastersMadeAtOnce();
        drawn.Draw();
        EXPECT_EQ(drawn.Scene().RastersMadeAtOnce(), rasters) << each.second;
        EXPECT_EQ(drawn.Scene().RastersKept(), each.rasters) << each.second;
    }
}

// After a scene switch the last frame may stay on screen while the new scene's pictures are
// made, but only for a moment, and the new scene is then drawn whole and right.
TEST(SceneWarming, ASceneSwitchShowsTheNewSceneSoon) {
    Drawn reference;
    ASSERT_TRUE(reference.Ready());
    // Drawn first on a fresh renderer, which has nothing to keep showing.
    reference.Game().LoadSceneNow(1);
    ASSERT_TRUE(reference.Scene().DrawIfChanged(reference.Game()));
    reference.Present();

    Drawn drawn;
    drawn.Game().LoadSceneNow(0);
    drawn.FramesUntilWarm();
    drawn.Game().LoadSceneNow(1);
    int frames = 0;
    while (frames < 60 && !drawn.Scene().DrawIfChanged(drawn.Game())) {
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LT(frames, 60) << "the new scene is drawn within a second";
    drawn.Present();
    EXPECT_EQ(drawn.Pixels(), reference.Pixels());
}

// A small picture drawn at one size after another, again and again (a spark shrinking at each
// hit), keeps each size it was drawn at: the second round rasterises nothing.
TEST(SceneWarming, ASmallPictureKeepsTheSizesItKeepsComingBackTo) {
    Drawn drawn;
    ASSERT_TRUE(drawn.Ready());
    drawn.Game().Sprites().AddVector("Spark", Badge("#f0a020"));
    SceneObject& spark = drawn.Game().CreateObject("Spark");
    spark.sprite = SpriteDrawing{"Spark", Color{}, {3, 3}, 0};
    const auto shrink = [&] {
        for (const float size : {3.0f, 2.0f, 1.4f, 1.0f, 0.7f}) {
            spark.sprite->size = {size, size};
            // Longer than a size left behind by a window resize is kept.
            for (int frame = 0; frame < 40; ++frame) drawn.Draw();
        }
    };
    shrink();
    const int rasters = drawn.Scene().RastersMadeAtOnce();
    // (The first size may have come from the worker, which the first frame set going.)
    EXPECT_GE(rasters, 4);
    shrink();
    EXPECT_EQ(drawn.Scene().RastersMadeAtOnce(), rasters);
}

// What the worker finished for pictures nobody wants any more (the scene went) is dropped,
// even a picture it was drawing at the time; a ticket collected before the worker began is
// drawn on the spot.
TEST(RasterWorker, DropsWhatIsNoLongerWantedAndHandsOverWhatIsNeededAtOnce) {
    RasterWorker worker;
    const auto svg = std::make_shared<const std::string>(Badge("#123456"));
    std::vector<std::uint64_t> tickets;
    for (int i = 0; i < 8; ++i) tickets.push_back(worker.Queue(svg, 600));
    const VectorRaster last = worker.Collect(tickets.back());
    ASSERT_NE(last.pixels, nullptr);
    EXPECT_EQ(last.pixels->w, 600);
    worker.Clear();
    for (int wait = 0; wait < 500 && worker.Busy(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(worker.Busy());
    RasterWorker::Finished finished;
    EXPECT_FALSE(worker.TakeFinished(finished));

    const std::uint64_t ticket = worker.Queue(svg, 64);
    for (int wait = 0; wait < 500 && !worker.TakeFinished(finished); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(finished.ticket, ticket);
    ASSERT_NE(finished.raster.pixels, nullptr);
    EXPECT_FALSE(finished.raster.opaque) << "a disc leaves its corners clear";
    EXPECT_TRUE(worker.Collect(ticket).pixels == nullptr) << "already taken";
}

}  // namespace
}  // namespace sb
