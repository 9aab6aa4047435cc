/*
 * Loads the game's pictures from the assets folder through RegisterGameArt, then judges them by
 * their pixels. ArtRuntime sets up the folder, the rasteriser and a log, and tests look drawings
 * up by catalogue name. Silhouette reduces a drawing to an opaque-or-not mask and Difference
 * compares two masks, which is how poses and characters are told apart. Two tests build a bare
 * Runtime over a folder without usable files, to see the placeholder and the log lines. The last
 * one probes touches against a picture's transparent corners.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/svg_rasteriser.h"
#include "scenes/game_art.h"

namespace sb {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(SPINBRAWL_TEST_DATA) / ".." / "assets";

// The folder, the rasteriser and the log sink must be in place before RegisterGameArt runs,
// because registering is what reads the files and reports the missing ones.
struct ArtRuntime {
    ArtRuntime() {
        runtime.Assets() = AssetFolder(kAssets);
        runtime.Sprites().SetRasteriser(RasteriseSvg);
        // The sink keeps `this`, so an ArtRuntime has to stay where it was built: a copy or a move
        // would leave the lines going to the old object.
        runtime.DebugLog().AddSink([this](const std::string& line) { log.push_back(line); });
        RegisterGameArt(runtime);
    }
    Runtime runtime;
    std::vector<std::string> log;
};

// Opaque or not, pixel by pixel, at a fixed size.
std::vector<bool> Silhouette(const Runtime& runtime, const std::string& name) {
    // A missing or unrasterisable drawing gives an empty mask. Difference rates that as 0, so a
    // comparison that asks for a minimum fails instead of passing by accident.
    const VectorImage* vector = runtime.Sprites().FindVector(name);
    if (!vector) return {};
    const auto image = RasteriseSvg(vector->svg, 64, 64);
    if (!image) return {};
    std::vector<bool> mask;
    // Pixels are four bytes with alpha last, so the walk starts at byte 3; more than half opaque
    // counts as solid. A 64 by 64 image gives 4096 entries.
    for (std::size_t i = 3; i < image->rgba.size(); i += 4) mask.push_back(image->rgba[i] > 127);
    return mask;
}

// The share of pixels that differ, from 0 to 1. With 4096 pixels, exceeding 0.01 takes at least 41
// differing ones, and exceeding 0.05 takes 205. Masks of unequal size can't be matched pixel by
// pixel and count as no difference.
double Difference(const std::vector<bool>& a, const std::vector<bool>& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    return static_cast<double>(differ) / static_cast<double>(a.size());
}

TEST(GameArt, EveryPictureIsADrawingOfOursThatRasterises) {
    ArtRuntime art;
    EXPECT_EQ(art.log, std::vector<std::string>{}) << "no picture is missing";
    for (const art::Entry& entry : art::Catalogue()) {
        const VectorImage* vector = art.runtime.Sprites().FindVector(entry.name);
        ASSERT_NE(vector, nullptr) << entry.name;
        EXPECT_NE(vector->svg.find("Spin Brawl"), std::string::npos)
            << entry.file << " carries the game's own note";
        // Two sizes, as small as a phone's stone and as large as a HiDPI background.
        for (const int side : {24, 1024}) {
            const auto image = RasteriseSvg(vector->svg, side, side);
            // Only the longer side is held to the requested size, so a picture that isn't square
            // may be smaller the other way.
            ASSERT_TRUE(image) << entry.name << " at " << side;
            // The rasteriser rounds a scaled side up, so it may come out a pixel larger.
            EXPECT_NEAR(std::max(image->width, image->height), side, 1) << entry.name;
            // A low bar of 20 out of 255 lets thin or faint strokes count at 24 pixels, while a
            // wholly transparent result still fails.
            int seen = 0;
            for (std::size_t i = 3; i < image->rgba.size(); i += 4) seen += image->rgba[i] > 20;
            EXPECT_GT(seen, 0) << entry.name << " draws something at " << side;
        }
    }
}

TEST(GameArt, HeroesDifferInOutlineAndEachWalkPoseDiffersFromStanding) {
    ArtRuntime art;
    std::vector<std::vector<bool>> standing;
    for (const Hero hero : kHeroes) {
        standing.push_back(Silhouette(art.runtime, art::Hero(hero)));
        // Stops here on an empty standing mask, since the comparisons below would otherwise blame
        // the walk poses for it.
        ASSERT_FALSE(standing.back().empty()) << art::Hero(hero);
        for (const int pose : {1, 2})
            EXPECT_GT(
                Difference(standing.back(), Silhouette(art.runtime, art::HeroWalk(hero, pose))),
                0.01)
                << art::HeroWalk(hero, pose) << " would not read as a step";
        EXPECT_GT(Difference(Silhouette(art.runtime, art::HeroWalk(hero, 1)),
                             Silhouette(art.runtime, art::HeroWalk(hero, 2))),
                  0.01)
            << art::Hero(hero) << "'s two steps";
    }
    // Told apart by shape, not only by colour.
    for (std::size_t a = 0; a < standing.size(); ++a)
        for (std::size_t b = a + 1; b < standing.size(); ++b)
            EXPECT_GT(Difference(standing[a], standing[b]), 0.05)
                << art::Hero(kHeroes[a]) << " and " << art::Hero(kHeroes[b]);
    EXPECT_GT(Difference(Silhouette(art.runtime, art::kThanos),
                         Silhouette(art.runtime, art::kThanosSmart)),
              0.05);
}

TEST(GameArt, AHeroDrawingWalksOnItsOwnAnimationFlag) {
    for (const HeroInfo& info : kRoster) {
        const SpriteDrawing drawing = art::HeroDrawing(info.hero);
        AnimationFlags flags;
        // With no flag set the standing picture is expected, even at a time other than zero.
        EXPECT_EQ(drawing.PictureAt(flags, 1), art::Hero(info.hero));
        flags.SetBool(std::string(info.animationFlag), true);
        std::vector<std::string> seen;
        // Samples one second in steps of 0.05, so a pose held for less than a step could slip
        // between two samples. Both walk poses have to turn up, and the standing picture must not
        // while the flag is set.
        for (double t = 0; t < 1; t += 0.05) seen.push_back(drawing.PictureAt(flags, t));
        EXPECT_NE(std::find(seen.begin(), seen.end(), art::HeroWalk(info.hero, 1)), seen.end());
        EXPECT_NE(std::find(seen.begin(), seen.end(), art::HeroWalk(info.hero, 2)), seen.end());
        EXPECT_EQ(std::find(seen.begin(), seen.end(), art::Hero(info.hero)), seen.end());
    }
}

TEST(GameArt, MissingFilesShowAPlaceholderAndSayWhichOnce) {
    Runtime runtime;
    runtime.Assets() = AssetFolder(std::filesystem::path(::testing::TempDir()) / "no_assets_here");
    std::vector<std::string> log;
    runtime.DebugLog().AddSink([&log](const std::string& line) { log.push_back(line); });
    RegisterGameArt(runtime);
    ASSERT_EQ(log.size(), art::Catalogue().size());
    // The first line is expected to name HeroThor, so this depends on the order in which pictures
    // are registered.
    EXPECT_NE(log[0].find("missing picture HeroThor"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("no_assets_here"), std::string::npos) << "says where it looked";
    const SpriteImage* placeholder = runtime.Sprites().Find(art::kStone);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->rgba, MissingPicture().rgba);
    // Registers again on the same runtime: the log must keep its length of one line per catalogue
    // entry.
    RegisterGameArt(runtime);
    EXPECT_EQ(log.size(), art::Catalogue().size()) << "a scene built again adds no lines";
}

TEST(GameArt, AnUnreadableDrawingIsAPlaceholderToo) {
    const auto root = std::filesystem::path(::testing::TempDir()) / "bad_assets";
    std::filesystem::create_directories(root / "sprites");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before registering reads it.
    std::ofstream(root / "sprites" / "stone.svg") << "<svg>no size</svg>";
    Runtime runtime;
    runtime.Assets() = AssetFolder(root);
    std::vector<std::string> log;
    runtime.DebugLog().AddSink([&log](const std::string& line) { log.push_back(line); });
    RegisterGameArt(runtime);
    ASSERT_NE(runtime.Sprites().Find(art::kStone), nullptr);
    // The other pictures have no file in this folder and log lines too, so Stone's has to be
    // searched for.
    const auto line = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("missing picture Stone") != std::string::npos;
    });
    ASSERT_NE(line, log.end());
    EXPECT_NE(line->find("not an SVG drawing"), std::string::npos) << *line;
}

TEST(GameArt, RoundPlayerButtonsCatchTouchesOnlyOnTheirDiscWithoutAWindow) {
    ArtRuntime art;
    Runtime& runtime = art.runtime;
    // The points probed below are in pixels and take the button to cover 256 of them each way at
    // this screen size. Its middle is then (128, 128): (60, 128) lies 68 away, within the radius
    // of 128, while (6, 6) and (250, 250) lie about 173 away.
    runtime.ScreenSize() = {1920, 1080};
    runtime.AddScene(0, "Buttons", [](Runtime& game) {
        SceneObject& button = game.CreateObject("ThorButton");
        button.ui = UiRect{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {256, 256}};
        button.image = Image{art::PlayerButton(Hero::Thor), Color{}, 0.5f};
        button.touchButton = TouchButton{"Jump"};
    });
    runtime.LoadSceneNow(0);
    const SceneObject* button = runtime.FindByName("ThorButton");
    EXPECT_EQ(runtime.Ui().PointerTargetAt({128, 128}), button) << "the middle of the disc";
    EXPECT_EQ(runtime.Ui().PointerTargetAt({60, 128}), button) << "inside the rim";
    EXPECT_EQ(runtime.Ui().PointerTargetAt({6, 6}), nullptr) << "the transparent corner";
    EXPECT_EQ(runtime.Ui().PointerTargetAt({250, 250}), nullptr) << "the other corner";
}

}  // namespace
}  // namespace sb
