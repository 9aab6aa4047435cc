/*
 * Checks the light and dark looks from the colour rule up to the finished game. A toggle stores
 * the other look, shows the matching picture and has the resolver swap the colours below it, while
 * images with a UIModeElement change sprite instead of colour. The stored preference is the one
 * link between runs and scenes: it is read when a scene opens, and only the value 1 means dark.
 * Small hand-built interfaces test the rules one by one, then whole games started in sequence on
 * one directory test them together.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/game_app.h"
#include "frontend/prefs_holder.h"
#include "frontend/scripted_run.h"
#include "frontend/ui_controller.h"
#include "frontend/ui_mode_element.h"
#include "frontend/ui_mode_resolver.h"
#include "scenes/theme_kit.h"
#include "support/scene_fixture.h"

namespace sb {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.07f, 0.07f, 0.07f, 1};
constexpr Color kRed{1, 0, 0, 1};

// The differences from white are squared and summed over red, green, blue and alpha, and the cases
// straddle a limit of 1e-10. No channel is judged alone: one that is 8e-6 short gives 6.4e-11 and
// would pass, but three of them give 1.9e-10 and fail. Alpha counts like the rest, so transparent
// white is not white.
TEST(ColourSwap, WhiteWithinTheToleranceTurnsDarkGreyAndEveryOtherColourWhite) {
    const UIModeResolver resolver;
    const struct {
        Color colour;
        bool white;
        const char* what;
    } cases[] = {
        {kWhite, true, "white"},
        {{1, 1, 1, 0.999991f}, true, "alpha 9e-6 short: squared 8.1e-11"},
        {{0.999993f, 0.999993f, 1, 1}, true, "two components 7e-6 short: 9.9e-11 in all"},
        {{0.99999f, 1, 1, 1}, false, "1e-5 short: squared just over 1e-10"},
        {{0.999992f, 0.999992f, 0.999992f, 1}, false, "three 8e-6 short: 1.9e-10"},
        {{0.999f, 1, 1, 1}, false, "0.999: squared 1e-6"},
        {{1, 1, 1, 0}, false, "transparent white"},
        {kGrey, false, "the dark grey"},
        {kRed, false, "a third colour"},
        {{0.2f, 0.45f, 1, 0.5f}, false, "a half-transparent blue"},
    };
    for (const auto& c : cases) {
        const Color swapped = resolver.Swapped(c.colour);
        // The result has only two values, so a swap loses the old colour and its alpha: the
        // half-transparent blue comes out as opaque white. Swapping twice therefore restores only
        // white and the dark grey.
        EXPECT_EQ(swapped, c.white ? kGrey : kWhite) << c.what;
    }
}

TEST(PrefsHolderTest, OnlyAStoredOneIsTheDarkLook) {
    PreferenceStore prefs;
    EXPECT_FALSE(PrefsHolder::IsDarkMode(prefs)) << "absent";
    // The test is for equality with one, not for a value other than zero, so 2 and -1 read as
    // light.
    for (const auto& [stored, dark] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
        prefs.SetInt(PrefsHolder::DarkMode, stored);
        EXPECT_EQ(PrefsHolder::IsDarkMode(prefs), dark) << stored;
    }
    PrefsHolder::SaveDarkMode(prefs, true);
    // Spelled out here, not taken from the constant, so that changing the key, which would orphan
    // stored settings, fails the test.
    EXPECT_EQ(prefs.GetInt("DarkMode"), 1);
    PrefsHolder::SaveDarkMode(prefs, false);
    EXPECT_EQ(prefs.GetInt("DarkMode"), 0);
}

/// An interface below a resolver: labels in white, the dark grey and red, a hidden panel, an
/// image with two pictures and one whose element has none, and the light and dark toggle whose
/// button sits on a child; and, outside the resolver, a white label and picture.
class ThemeTest : public test::SceneFixture {
  protected:
    void BuildInterface() {
        Build([](Runtime& game) {
            SceneObject& root = game.CreateObject("Root");
            // Only objects below this one belong to the resolver; where each object is created
            // decides whether a toggle reaches it.
            root.ui = UiRect{};
            root.Add<UIModeResolver>();
            const auto label = [&](const char* name, SceneObject& parent, Color colour) {
                SceneObject& object = game.CreateObject(name, &parent);
                object.ui = UiRect{};
                object.text = TextLabel{name, 40, colour};
                return &object;
            };
            const auto image = [&](const char* name, SceneObject& parent, const char* sprite,
                                   Color colour) -> SceneObject& {
                SceneObject& object = game.CreateObject(name, &parent);
                object.ui = UiRect{};
                object.image = Image{sprite, colour};
                return object;
            };
            label("WhiteText", root, kWhite);
            label("GreyText", root, kGrey);
            label("RedText", root, kRed);
            SceneObject& panel = image("Panel", root, "card", kWhite);
            label("PanelText", panel, kGrey);
            // Hidden along with its label, to show that the swap also reaches inactive objects.
            // They would otherwise appear in the old colours when opened later.
            panel.SetActive(false);
            // Red on purpose: the resolver would turn it white, so an element's image that was
            // recoloured by mistake shows at once.
            UIModeElement& swapper = image("Swapper", root, "light", kRed).Add<UIModeElement>();
            swapper.LightModeSprite = "light";
            swapper.DarkModeSprite = "dark";
            // Its sprite fields are left unset, so a toggle must neither blank the picture nor
            // recolour it.
            image("Kept", root, "own", kRed).Add<UIModeElement>();

            SceneObject& toggle = game.CreateObject("Toggle", &root);
            // Element 0 is the picture for dark and element 1 the one for light. The controller's
            // own object has no image, so it has to find the one on its child.
            toggle.Add<UIController>().UIModeImages = {"moon", "sun"};
            SceneObject& button = image("ToggleButton", toggle, "", kWhite);
            button.button = Button{};

            // Created without a parent, beside the root, so that a resolver working on the whole
            // scene instead of its subtree would be caught.
            SceneObject& outside = game.CreateObject("Outside");
            outside.ui = UiRect{};
            outside.text = TextLabel{"Outside", 40, kWhite};
            outside.image = Image{"", kWhite};
        });
    }
    // Reads through the result unchecked, so the name must exist in the scene built by the test.
    SceneObject& Named(const char* name) { return *runtime.FindByName(name); }
    Color Text(const char* name) { return Named(name).text->color; }
    Color Picture(const char* name) { return Named(name).image->color; }
    std::string Sprite(const char* name) { return Named(name).image->sprite; }
    void Toggle() { Named("Toggle").Get<UIController>()->ToggleUIMode(); }
};

TEST_F(ThemeTest, OnTheFirstStartTheLookIsLightAndNothingIsRecoloured) {
    BuildInterface();
    Step();
    EXPECT_EQ(Text("WhiteText"), kWhite);
    EXPECT_EQ(Text("GreyText"), kGrey);
    EXPECT_EQ(Text("RedText"), kRed);
    EXPECT_EQ(Sprite("Swapper"), "light");
    EXPECT_EQ(Sprite("ToggleButton"), "sun") << "element 1 while light";
    // Reading an absent preference falls back to light without storing that default.
    EXPECT_TRUE(runtime.Prefs().All().empty()) << "opening writes nothing";
}

// Two white and grey labels trade colours, which also shows the swap runs just once per toggle: a
// second pass would turn the white label grey and then white again. Red has no partner and becomes
// white on the first toggle.
TEST_F(ThemeTest, EachToggleStoresTheOtherLookAndSwapsTheSubtreeOnce) {
    BuildInterface();
    Step();
    Toggle();
    EXPECT_EQ(runtime.Prefs().GetInt("DarkMode"), 1);
    EXPECT_EQ(Sprite("ToggleButton"), "moon");
    EXPECT_EQ(Text("WhiteText"), kGrey);
    EXPECT_EQ(Text("GreyText"), kWhite);
    EXPECT_EQ(Text("RedText"), kWhite);
    EXPECT_EQ(Picture("Panel"), kGrey) << "hidden panels too";
    EXPECT_EQ(Text("PanelText"), kWhite);
    EXPECT_EQ(Sprite("Swapper"), "dark");
    EXPECT_EQ(Picture("Swapper"), kRed) << "an element's image keeps its colour";
    EXPECT_EQ(Sprite("Kept"), "own") << "an element without pictures changes nothing";
    EXPECT_EQ(Picture("Kept"), kRed);
    EXPECT_EQ(Picture("ToggleButton"), kGrey) << "the toggle's own picture is in the subtree";
    EXPECT_EQ(Text("Outside"), kWhite) << "outside the resolver";
    EXPECT_EQ(Picture("Outside"), kWhite);

    Toggle();
    EXPECT_EQ(runtime.Prefs().GetInt("DarkMode"), 0);
    EXPECT_EQ(Sprite("ToggleButton"), "sun");
    EXPECT_EQ(Text("WhiteText"), kWhite);
    EXPECT_EQ(Text("GreyText"), kGrey);
    // Red went to white on the first toggle and from white to grey on the second, so it never
    // returns to red.
    EXPECT_EQ(Text("RedText"), kGrey) << "red turned white, and white trades with the grey";
    EXPECT_EQ(Picture("Panel"), kWhite);
    EXPECT_EQ(Sprite("Swapper"), "light");
}

TEST_F(ThemeTest, AStoredDarkLookIsAppliedOnceWhenTheSceneOpens) {
    // Has to be stored before the interface is built, because the look is applied as the scene
    // starts.
    runtime.Prefs().SetInt("DarkMode", 1);
    BuildInterface();
    Step(3);
    EXPECT_EQ(Text("WhiteText"), kGrey);
    EXPECT_EQ(Text("RedText"), kWhite);
    EXPECT_EQ(Picture("Panel"), kGrey);
    EXPECT_EQ(Sprite("Swapper"), "dark");
    EXPECT_EQ(Sprite("ToggleButton"), "moon") << "element 0 while dark";
}

TEST_F(ThemeTest, AStrayStoredValueReadsLightAndTheNextToggleStoresOne) {
    // Neither of the values the game writes. It reads as light, so the toggle goes to dark and
    // stores 1, whatever number was there.
    runtime.Prefs().SetInt("DarkMode", 7);
    BuildInterface();
    Step();
    EXPECT_EQ(Text("WhiteText"), kWhite);
    EXPECT_EQ(Sprite("ToggleButton"), "sun");
    Toggle();
    EXPECT_EQ(runtime.Prefs().GetInt("DarkMode"), 1);
    EXPECT_EQ(Text("WhiteText"), kGrey);
}

TEST_F(ThemeTest, WithoutAResolverTheToggleStillStoresAndShowsItsPicture) {
    Build([](Runtime& game) {
        SceneObject& toggle = game.CreateObject("Toggle");
        toggle.ui = UiRect{};
        toggle.image = Image{"", kWhite};
        toggle.button = Button{};
        toggle.Add<UIController>().UIModeImages = {"moon", "sun"};
        // Too few pictures: the toggle works and its picture stays.
        SceneObject& bare = game.CreateObject("Bare");
        bare.ui = UiRect{};
        bare.image = Image{"own", kWhite};
        bare.button = Button{};
        // Only the dark picture exists. The light look needs element 1, which is past the end, so
        // the image has to stay as it is.
        bare.Add<UIController>().UIModeImages = {"moon"};
    });
    Step();
    SceneObject& toggle = *runtime.FindByName("Toggle");
    toggle.Get<UIController>()->ToggleUIMode();
    EXPECT_EQ(runtime.Prefs().GetInt("DarkMode"), 1);
    EXPECT_EQ(toggle.image->sprite, "moon");
    // With no resolver above it, only the sprite changes; the white tint is left alone.
    EXPECT_EQ(toggle.image->color, kWhite);
    SceneObject& bare = *runtime.FindByName("Bare");
    // Both toggles share one preference. The first stored 1, so this one reads dark and stores 0,
    // then looks for the missing light picture and keeps its own.
    bare.Get<UIController>()->ToggleUIMode();
    EXPECT_EQ(runtime.Prefs().GetInt("DarkMode"), 0);
    EXPECT_EQ(bare.image->sprite, "own");
}

/// Two runs of the game, one after the other, with one preference directory.
class ThemeAcrossRuns : public ::testing::Test {
  protected:
    ThemeAcrossRuns() : dir_(test::FreshDirectory()) { ResetClassState(); }
    ~ThemeAcrossRuns() override {
        ResetClassState();
        std::filesystem::remove_all(dir_);
    }
    // Starts a game the way a new process would: class state cleared, preferences taken from the
    // shared directory, menu loaded. The one frame lets the scene's start code run, so the look
    // has been applied by the time the caller reads it.
    std::unique_ptr<Runtime> Run() {
        ResetClassState();
        Options options;
        options.prefsDir = dir_.string();
        auto game = MakeGame(options, 1);
        game->LoadSceneNow(0);
        game->Frame(1.0f / 60);
        return game;
    }
    // Takes the game as an argument because a test here deals with more than one.
    static SceneObject& Named(Runtime& game, const char* name) { return *game.FindByName(name); }

    std::filesystem::path dir_;
};

TEST_F(ThemeAcrossRuns, ASecondRunStartsDarkInTheMenuAndInAnArena) {
    {
        // The inner block destroys the first game before the second starts, so the look can only
        // pass between them through the directory.
        auto first = Run();
        SceneObject& toggle = Named(*first, "ToggleUIMode");
        // Goes through the interface's click, so the button's connection to the toggle is tested
        // as well.
        first->Ui().Click(toggle);
        EXPECT_EQ(Named(*first, "Title").text->color, kWhite);
    }
    auto second = Run();
    EXPECT_EQ(Named(*second, "Title").text->color, kWhite) << "the ink title, swapped to white";
    SceneObject& play = Named(*second, "PlayerChoice");
    EXPECT_EQ(play.image->sprite, "ButtonDark") << "the frame's dark button";
    EXPECT_EQ(play.image->color, kPlayTint) << "keeps its tint";
    EXPECT_EQ(play.text->color, kWhite) << "its ink caption";
    EXPECT_EQ(Named(*second, "ToggleUIMode").image->sprite, "IconDarkLook");
    EXPECT_EQ(Named(*second, "ToggleUIMode").image->color, kWhite) << "icons keep their colours";
    EXPECT_EQ(Named(*second, "Background").image->sprite, "MenuBackdropDark");
    EXPECT_EQ(Named(*second, "Background").image->color, kWhite) << "a picture of its own";

    second->Prefs().SetInt("HowManyPlayer", 2);
    // A second scene in the same run: the arena must read the stored look for itself, as nobody
    // toggles it there.
    second->LoadSceneNow(1);
    second->Frame(1.0f / 60);
    SceneObject& clock = Named(*second, "CountDownText");
    EXPECT_EQ(clock.text->color, kWhite);
    EXPECT_EQ(clock.image->sprite, "PanelDark") << "its plate";
    EXPECT_EQ(Named(*second, "BackgroundShade").image->sprite, kShadeSprite);
    EXPECT_EQ(Named(*second, "ThorButton").image->color, kWhite) << "drawn for either look";
    // A hero's numbers keep the hero's yellow, light enough for the dark plate.
    const Color thor = Named(*second, "ThorPointText").text->color;
    // Yellow means red and green both well above blue. Plain white would fail, since 1 is not
    // above 1.3, so this also catches a label the resolver has swapped to white.
    EXPECT_GT(std::min(thor.r, thor.g), thor.b + 0.3f) << "yellow on its plate";
    EXPECT_GT(thor.r, 0.9f) << "not the deep shade of the light look's plate";
    EXPECT_EQ(Named(*second, "ThorStatsPlate").image->sprite, "PanelDark");
    EXPECT_EQ(Named(*second, "HomeButton").image->sprite, "ButtonDark");
    EXPECT_EQ(Named(*second, "HomeButton").text->color, kWhite);

    second->Prefs().SetInt("GalaxyPlayer", 2);
    second->LoadSceneNow(3);
    second->Frame(1.0f / 60);
    // The panel is still closed at this point, so its colour shows that hidden objects are swapped
    // in the real scene too.
    EXPECT_EQ(Named(*second, "WinPanel").image->color, kGrey) << "Galaxian's result, hidden";
    const Color galaxianThor = Named(*second, "ThorScoreText").text->color;
    EXPECT_GT(std::min(galaxianThor.r, galaxianThor.g), galaxianThor.b + 0.3f) << "Thor's yellow";
    EXPECT_EQ(Named(*second, "ThorScoreText").image->sprite, "PanelDark") << "on the dark plate";
}

TEST(ThemeDump, TheStateDumpSaysTheLookAsRead) {
    const std::filesystem::path dir = test::FreshDirectory();
    const test::ScriptedRun light = test::PlayScript("frames 1\ndump\n", dir);
    ASSERT_EQ(light.dumps.size(), 1u) << light.out;
    // The state entry is the look as interpreted, a boolean, while the prefs entry below is the
    // stored integer.
    EXPECT_EQ(light.dumps[0]["state"]["PrefsHolder"]["DarkMode"], false);
    // Reuses the directory of the light run, which stored no look, so a single click leads to
    // dark. The frame before the click lets the menu start, and the one after lets the change
    // settle before the dump.
    const test::ScriptedRun dark =
        test::PlayScript("frames 1\nclick ToggleUIMode\nframes 1\ndump\n", dir);
    ASSERT_EQ(dark.dumps.size(), 1u) << dark.out;
    EXPECT_EQ(dark.dumps[0]["state"]["PrefsHolder"]["DarkMode"], true);
    EXPECT_EQ(dark.dumps[0]["prefs"]["DarkMode"], 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sb
