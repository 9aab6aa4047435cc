#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"
#include "platform/runtime.h"

namespace sb {
namespace {

using test::Canvas;

constexpr int kWidth = 640;
constexpr int kHeight = 400;

/// Soft edges and a gradient, so a raster made another way would show.
std::string Badge(const char* colour) {
    return std::string(R"svg(<svg width="40" height="40"><defs><radialGradient id="g">)svg"
                       R"svg(<stop offset="0" stop-color="#ffffff"/><stop offset="1" )svg") +
           "stop-color=\"" + colour +
           R"svg("/></radialGradient></defs><circle cx="20" cy="20" r="18" fill="url(#g)"/></svg>)svg";
}

/// A screen-sized picture: too large to rasterise while a frame waits.
std::string Scenery(const char* colour) {
    return std::string(R"svg(<svg width="160" height="100"><rect width="160" height="100" )svg") +
           "fill=\"" + colour +
           R"svg("/><circle cx="80" cy="50" r="40" fill="#ffffff" opacity="0.5"/></svg>)svg";
}

UiRect Box(Vec2 offset, Vec2 size) {
    return UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

void AddBackdrop(Runtime& game, const char* sprite) {
    SceneObject& backdrop = game.CreateObject("Backdrop");
    backdrop.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    backdrop.image = Image{sprite, Color{}};
    backdrop.image->backdrop = true;
}

/// A backdrop, a walker, a button showing now and a hidden panel with a picture and a label.
void BuildPanels(Runtime& game) {
    game.Sprites().AddVector("Scenery", Scenery("#204060"));
    game.Sprites().AddVector("Shown", Badge("#2060c0"));
    game.Sprites().AddVector("Hidden", Badge("#c02060"));
    game.Sprites().AddVector("Walker", Badge("#20a040"));
    game.Sprites().AddVector("Step1", Badge("#40c060"));
    game.Sprites().AddVector("Step2", Badge("#60e080"));
    AddBackdrop(game, "Scenery");
    SceneObject& walker = game.CreateObject("Walker");
    walker.sprite = SpriteDrawing{"Walker", Color{}, {3, 3}, 0};
    walker.sprite->poseFlag = "Walking";
    walker.sprite->poses = {"Step1", "Step2"};
    SceneObject& canvas = game.CreateObject("Canvas");
    canvas.ui = UiRect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    SceneObject& button = game.CreateObject("Button", &canvas);
    button.ui = Box({-500, 0}, {300, 300});
    button.image = Image{"Shown", {1, 1, 1, 1}};
    SceneObject& panel = game.CreateObject("Panel", &canvas);
    panel.ui = Box({400, 0}, {700, 700});
    panel.image = Image{"Hidden", {0.9f, 0.8f, 1, 0.9f}};
    SceneObject& label = game.CreateObject("Label", &panel);
    label.ui = Box({0, 0}, {600, 120});
    label.text = TextLabel{"Ready ahead", 80};
    panel.SetActive(false);
}

void BuildOther(Runtime& game) {
    game.Sprites().AddVector("Dunes", Scenery("#806020"));
    game.Sprites().AddVector("Other", Badge("#808000"));
    AddBackdrop(game, "Dunes");
    game.CreateObject("Other").sprite = SpriteDrawing{"Other", Color{}, {6, 6}, 0};
}

class SceneLoading : public ::testing::Test {
  protected:
    SceneLoading() {
        game.ScreenSize() = {kWidth, kHeight};
        game.AddScene(0, "Panels", BuildPanels);
        game.AddScene(1, "Other", BuildOther);
    }

    /// One turn of the play loop: while the frame waits for its pictures the game stands
    /// still; otherwise a frame is played and drawn if it changed. True when it drew.
    static bool Turn(Runtime& game, Canvas& canvas) {
        if (canvas.Scene().Loading(game)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }
        game.Frame(1.0f / 60);
        if (!canvas.Scene().DrawIfChanged(game)) return false;
        canvas.Present();
        return true;
    }
    /// Turns of the play loop until the scene's first frame is drawn; false after two seconds.
    static bool UntilDrawn(Runtime& game, Canvas& canvas) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end)
            if (Turn(game, canvas)) return true;
        return false;
    }
    /// A while of play, long enough for the hidden panels' pictures to arrive.
    static void Play(Runtime& game, Canvas& canvas) {
        for (int turn = 0; turn < 150; ++turn) {
            Turn(game, canvas);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    /// Lets the loading go on, no game time passing, until the rasteriser has had nothing to
    /// do for a while.
    static void Settle(Runtime& game, Canvas& canvas) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int quiet = 0; quiet < 100 && std::chrono::steady_clock::now() < end; ++quiet) {
            const int calls = canvas.rasteriser.Calls();
            canvas.Scene().Loading(game);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (canvas.rasteriser.Calls() != calls) quiet = 0;
        }
    }

    Runtime game;
};

// What a scene shows, its hidden panels included, is made while it loads: its first frame, a
// panel's first frame and a walker's first steps ask the rasteriser for nothing new, and
// loading the same scene again (a replay) asks for nothing.
TEST_F(SceneLoading, FirstFramesOfASceneAndItsPanelsAskForNothingNew) {
    Canvas canvas(kWidth, kHeight);
    ASSERT_TRUE(canvas.Ready());
    game.LoadSceneNow(0);
    Settle(game, canvas);
    const int calls = canvas.rasteriser.Calls();
    EXPECT_GT(calls, 0);
    game.Frame(1.0f / 60);
    EXPECT_TRUE(canvas.Scene().DrawIfChanged(game));
    EXPECT_EQ(canvas.rasteriser.Calls(), calls) << "the scene's first frame";

    game.FindByName("Panel")->SetActive(true);
    game.Frame(1.0f / 60);
    EXPECT_TRUE(canvas.Scene().DrawIfChanged(game));
    EXPECT_EQ(canvas.rasteriser.Calls(), calls) << "the panel's first frame";

    game.FindByName("Walker")->animation.SetBool("Walking", true);
    for (int frame = 0; frame < 30; ++frame) Turn(game, canvas);
    EXPECT_EQ(canvas.rasteriser.Calls(), calls) << "both poses were ready";

    game.LoadSceneNow(0);
    EXPECT_FALSE(canvas.Scene().Loading(game)) << "a replay has its pictures";
    EXPECT_TRUE(UntilDrawn(game, canvas));
    EXPECT_EQ(canvas.rasteriser.Calls(), calls) << "a replay";
}

// After a scene switch the last frame stays while the new scene's pictures are made, for a
// moment only, and the game stands still meanwhile; then the new scene shows whole and right,
// with the rasteriser's worker thread or without it.
TEST_F(SceneLoading, ASceneSwitchKeepsTheLastFrameUntilTheNewSceneShowsWhole) {
    Runtime reference;
    reference.ScreenSize() = {kWidth, kHeight};
    reference.AddScene(1, "Other", BuildOther);
    reference.LoadSceneNow(1);
    Canvas fresh(kWidth, kHeight);
    ASSERT_TRUE(fresh.Ready());
    reference.Frame(1.0f / 60);
    const std::vector<std::uint32_t> expected = fresh.Draw(reference);

    for (const bool thread : {true, false}) {
        SCOPED_TRACE(thread ? "with a thread" : "without");
        Canvas canvas(kWidth, kHeight, SceneRenderer::Method::Fastest, thread);
        game.LoadSceneNow(0);
        ASSERT_TRUE(UntilDrawn(game, canvas));
        const std::vector<std::uint32_t> menu = canvas.Pixels();
        game.LoadSceneNow(1);
        const std::int64_t frame = game.Time().frame;
        int waited = 0;
        while (canvas.Scene().Loading(game)) {
            EXPECT_EQ(canvas.Pixels(), menu) << "the last frame stays";
            ++waited;
        }
        EXPECT_LT(waited, 120);
        EXPECT_EQ(game.Time().frame, frame) << "no game time passed";
        ASSERT_TRUE(UntilDrawn(game, canvas));
        EXPECT_EQ(canvas.Pixels(), expected);
    }
}

// Pictures look the same whichever way they were made: preloaded on the worker, made without a
// thread, begun before there was anything to draw on (a game's start, before its window), or
// made at once by the frame that needs them (a scene built without loading). None is made twice.
TEST_F(SceneLoading, PicturesAreTheSameHoweverTheyWereMade) {
    Canvas straight(kWidth, kHeight);
    ASSERT_TRUE(straight.Ready());
    BuildPanels(game);
    game.FindByName("Panel")->SetActive(true);
    const std::vector<std::uint32_t> expected = straight.Draw(game);

    int made = -1;
    for (const bool thread : {true, false}) {
        for (const bool early : {false, true}) {
            SCOPED_TRACE(std::string(thread ? "with a thread" : "without") +
                         (early ? ", begun before" : ""));
            Runtime loaded;
            loaded.ScreenSize() = {kWidth, kHeight};
            loaded.AddScene(0, "Panels", BuildPanels);
            loaded.LoadSceneNow(0);
            Canvas canvas(kWidth, kHeight, SceneRenderer::Method::Fastest, thread,
                          early ? &loaded : nullptr);
            ASSERT_TRUE(UntilDrawn(loaded, canvas));
            Play(loaded, canvas);
            loaded.FindByName("Panel")->SetActive(true);
            EXPECT_EQ(canvas.Draw(loaded), expected);
            if (made < 0) made = canvas.rasteriser.Calls();
            EXPECT_EQ(canvas.rasteriser.Calls(), made);
        }
    }
}

// A panel opened while the hidden panels' pictures are still being made is made first, with a
// thread or without one (the browser): it does not wait behind every picture queued before it.
TEST_F(SceneLoading, APanelOpenedEarlyIsMadeBeforeThePicturesQueuedAheadOfIt) {
    constexpr int kRooms = 12;
    const auto build = [](Runtime& scene) {
        scene.Sprites().AddVector("Scenery", Scenery("#204060"));
        AddBackdrop(scene, "Scenery");
        for (int room = 0; room < kRooms; ++room) {
            const std::string name = "Room" + std::to_string(room);
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%06x", 0x204060 + room * 0x0a0a0a);
            scene.Sprites().AddVector(name, Badge(colour));
            SceneObject& panel = scene.CreateObject(name);
            panel.ui = Box({0, 0}, {900, 900});
            panel.image = Image{name, {1, 1, 1, 1}};
            panel.SetActive(false);
        }
    };
    for (const bool thread : {true, false}) {
        SCOPED_TRACE(thread ? "with a thread" : "without");
        Runtime rooms;
        rooms.ScreenSize() = {kWidth, kHeight};
        rooms.AddScene(0, "Rooms", build);
        rooms.LoadSceneNow(0);
        Canvas canvas(kWidth, kHeight, SceneRenderer::Method::Fastest, thread);
        ASSERT_TRUE(canvas.Ready());
        ASSERT_TRUE(UntilDrawn(rooms, canvas));
        // The last one the scene listed, so the last to be made if nothing hurried it.
        rooms.FindByName("Room" + std::to_string(kRooms - 1))->SetActive(true);
        ASSERT_TRUE(UntilDrawn(rooms, canvas));
        const int shown = canvas.rasteriser.vectors;
        Play(rooms, canvas);
        EXPECT_GT(canvas.rasteriser.vectors, shown) << "other rooms were still to come";
    }
}

// A small picture drawn at one size after another, again and again (a spark shrinking at each
// hit), keeps each size it was drawn at: the second round rasterises nothing.
TEST_F(SceneLoading, ASmallPictureKeepsTheSizesItKeepsComingBackTo) {
    Canvas canvas(kWidth, kHeight);
    ASSERT_TRUE(canvas.Ready());
    game.Sprites().AddVector("Spark", Badge("#f0a020"));
    SceneObject& spark = game.CreateObject("Spark");
    spark.sprite = SpriteDrawing{"Spark", Color{}, {3, 3}, 0};
    const auto shrink = [&] {
        for (const float size : {3.0f, 2.0f, 1.4f, 1.0f, 0.7f}) {
            spark.sprite->size = {size, size};
            // Longer than a large picture left behind stays.
            for (int frame = 0; frame < 40; ++frame) canvas.Draw(game);
        }
    };
    shrink();
    const int calls = canvas.rasteriser.Calls();
    EXPECT_GE(calls, 4);
    shrink();
    EXPECT_EQ(canvas.rasteriser.Calls(), calls);
}

// A sprite the library does not have is drawn as a plain rectangle in its tint, and the log
// says so once however often it is drawn.
TEST_F(SceneLoading, AMissingSpriteIsAPlainRectangleLoggedOnce) {
    Canvas canvas(kWidth, kHeight);
    ASSERT_TRUE(canvas.Ready());
    std::vector<std::string> log;
    game.DebugLog().AddSink([&](const std::string& line) { log.push_back(line); });
    SceneObject& ghost = game.CreateObject("Ghost");
    ghost.sprite = SpriteDrawing{"Nowhere", {1, 0, 0, 1}, {4, 4}, 0};
    for (int frame = 0; frame < 5; ++frame) {
        ghost.SetPosition({static_cast<float>(frame) * 0.1f, 0, 0});
        canvas.Draw(game);
    }
    EXPECT_EQ(canvas.At(kWidth / 2, kHeight / 2), 0xffff0000u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "no usable sprite named Nowhere; drawing a plain rectangle");
}

}  // namespace
}  // namespace sb
