/*
 * Checks the background shop from a button press to the picture an arena shows. BGStore handles
 * the presses in the menu and marks the items, while BGStoreForButton holds the chosen sprite name
 * and outlives scene loads. An arena takes its background from that holder, or keeps its own if
 * there is no holder or no choice. The choice lives in memory only, so the last test plays two
 * runs over one preference directory to show that a restart loses it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/bg_store.h"
#include "frontend/bg_store_for_button.h"
#include "frontend/menu_fixture.h"
#include "frontend/scripted_run.h"

namespace sb {
namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

class ShopTest : public test::MenuFixture {
  protected:
    void OpenShop() {
        OpenMenu();
        Tap("ShopButtonClicked");
    }
    SceneObject& Item(int n) { return Named("BGItem" + std::to_string(n)); }
    std::string Picture(int n) { return Item(n).Child(BGStore::kPictureChild)->image->sprite; }
    /// How item `n` is marked: "green" with its marker shown, "red" with it hidden, "plain"
    /// (as built, marker hidden), or what is wrong.
    std::string Marking(int n) {
        // The tint and the marker are read separately and must agree; a mismatch gets a text of
        // its own, so a failed comparison says which half is wrong. A tint that is neither the
        // green nor the red counts as plain.
        SceneObject& item = Item(n);
        const bool marker = item.Child(BGStore::kMarkerChild)->ActiveSelf();
        if (item.image->color == kGreen) return marker ? "green" : "green without marker";
        if (item.image->color == kRed) return marker ? "red with marker" : "red";
        return marker ? "plain with marker" : "plain";
    }
    std::vector<std::string> Markings() {
        std::vector<std::string> all;
        for (int n = 1; n <= 6; ++n) all.push_back(Marking(n));
        return all;
    }
    std::string Chosen() {
        // A missing holder gives its own text, so a comparison fails readably instead of reading
        // through null.
        const BGStoreForButton* holder = BGStoreForButton::instance.Get();
        return holder ? holder->SelectedSprite : "(no holder)";
    }
    std::string ArenaBackground() { return Named("Background").image->sprite; }
};

TEST_F(ShopTest, TheChosenItemTurnsGreenAndTheOneBeforeRed) {
    OpenShop();
    using Row = std::vector<std::string>;
    // The rows run in one shop without a reset, so each continues from the one before. Pressing 3
    // twice must leave it green, not turn it red as its own predecessor. Pressing 1 last turns it
    // from red back to green, turns 3 red and leaves 2 red.
    const struct {
        int press;
        Row markings;
    } steps[] = {
        {1, {"green", "plain", "plain", "plain", "plain", "plain"}},
        {2, {"red", "green", "plain", "plain", "plain", "plain"}},
        {3, {"red", "red", "green", "plain", "plain", "plain"}},
        {3, {"red", "red", "green", "plain", "plain", "plain"}},
        {1, {"green", "red", "red", "plain", "plain", "plain"}},
    };
    for (const auto& step : steps) {
        Tap("UseBG" + std::to_string(step.press));
        EXPECT_EQ(Markings(), step.markings) << "after UseBG" << step.press;
        EXPECT_EQ(Chosen(), Picture(step.press));
    }
}

TEST_F(ShopTest, AWatchVideoPressOnlyRecordsTheUnlockControl) {
    OpenShop();
    // Gives the shop a marking and a choice first, so there is something the video press could
    // wrongly disturb.
    Tap("UseBG2");
    const std::vector<std::string> before = Markings();
    Tap("WatchVideo4");
    EXPECT_EQ(BGStore::instance->TempButtonToUnlock.Get(), Item(4).Child(BGStore::kUnlockChild));
    EXPECT_EQ(Markings(), before);
    EXPECT_EQ(Chosen(), Picture(2));
    // Covers all three taps: opening the shop, using an item and asking for a video are silent.
    EXPECT_EQ(ClickPlays(), 0);
}

TEST_F(ShopTest, AHandlerCalledWithNothingPressedChangesNothing) {
    OpenShop();
    // Reloading drops the selection left by the tap that opened the shop. The handlers are then
    // called directly, since a tap would select a button again.
    runtime.LoadSceneNow(0);  // nothing selected in a fresh menu
    BGStore::instance->USeButtonForBGClicked();
    BGStore::instance->WatchVideoButton();
    EXPECT_EQ(Chosen(), "");
    EXPECT_EQ(Markings(), std::vector<std::string>(6, "plain"));
}

TEST_F(ShopTest, TheChoiceLastsAcrossLoadsWithOneHolderAndShowsInEveryArena) {
    OpenShop();
    Tap("UseBG5");
    const std::string chosen = Picture(5);
    // The serial tells the original object from a copy that holds the same sprite name, which
    // comparing the choice alone could not.
    const std::uint64_t holder = BGStoreForButton::instance->Object().Serial();
    struct Visit {
        int scene;
        const char* key;
    };
    // Arena 1 is visited twice, with a plain and an obstacle match, because the obstacle match has
    // a second picture to check. The menu comes last with no key, since loading it brings another
    // holder that has to give way to the first.
    for (const Visit visit :
         {Visit{1, "HowManyPlayer"}, Visit{1, "ObsLao"}, Visit{2, "HowManyPlayer"},
          Visit{3, "GalaxyPlayer"}, Visit{0, nullptr}}) {
        if (visit.key) runtime.Prefs().SetInt(visit.key, 2);
        runtime.LoadSceneNow(visit.scene);
        Step();
        SCOPED_TRACE(runtime.ActiveSceneName());
        int holders = 0;
        for (const SceneObject* object : runtime.ObjectsInHierarchyOrder())
            if (!object->IsDestroyed() && object->Get<BGStoreForButton>()) ++holders;
        EXPECT_EQ(holders, 1) << "a menu's copy removes itself";
        EXPECT_EQ(BGStoreForButton::instance->Object().Serial(), holder);
        EXPECT_EQ(Chosen(), chosen);
        if (visit.scene != 0) {
            EXPECT_EQ(ArenaBackground(), chosen);
        }
        // The null check must come first: building a std::string from a null pointer is undefined.
        if (visit.key && std::string(visit.key) == "ObsLao") {
            EXPECT_EQ(Named("BGnew").image->sprite, chosen) << "the obstacles' floor too";
        }
    }
    // Back in the menu: nothing is marked, the choice still holds.
    EXPECT_EQ(Markings(), std::vector<std::string>(6, "plain"));
}

TEST_F(ShopTest, WithoutAChoiceOrWithoutTheMenuAnArenaKeepsItsOwnBackground) {
    runtime.Prefs().SetInt("HowManyPlayer", 2);
    // Must come before OpenMenu(), which brings a holder that would then stay for the rest of the
    // test.
    runtime.LoadSceneNow(1);  // straight into the arena: no holder at all
    Step();
    const std::string own = ArenaBackground();
    EXPECT_EQ(BGStoreForButton::instance.Get(), nullptr);
    OpenMenu();
    const std::string first = Picture(1);
    EXPECT_EQ(first, own) << "the shop's first item is the arenas' own";
    runtime.LoadSceneNow(1);
    Step();
    EXPECT_EQ(ArenaBackground(), own) << "a holder without a choice";
}

// A restart is a new process: the class-wide holder starts again from the scene.
TEST(ShopAcrossRuns, TheDumpShowsTheChoiceAndARestartForgetsIt) {
    const std::filesystem::path dir = test::FreshDirectory();
    // Dumps once before any choice and once in the arena after choosing item 3, so the two dumps
    // differ by the choice.
    const test::ScriptedRun first = test::PlayScript(
        "frames 1\ndump\nclick ShopButtonClicked\nclick UseBG3\npref HowManyPlayer 2\nload 1\n"
        "frames 1\ndump\n",
        dir);
    ASSERT_EQ(first.dumps.size(), 2u) << first.out;
    EXPECT_EQ(first.dumps[0]["state"]["BGStoreForButton"]["SelectedSprite"], nullptr);
    EXPECT_EQ(first.dumps[1]["scene"], "SampleScene");
    EXPECT_EQ(first.dumps[1]["state"]["BGStoreForButton"]["SelectedSprite"], "BackgroundSunset");
    EXPECT_FALSE(first.dumps[1]["prefs"].contains("BackgroundSunset")) << "nothing stored";

    // Uses the same directory, so a choice written to the preferences would come back here. The
    // player count is set again because the arena is opened without passing through a mode button.
    const test::ScriptedRun second =
        test::PlayScript("pref HowManyPlayer 2\nload 1\nframes 1\ndump\n", dir);
    ASSERT_EQ(second.dumps.size(), 1u) << second.out;
    EXPECT_EQ(second.dumps[0]["state"]["BGStoreForButton"]["SelectedSprite"], nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sb
