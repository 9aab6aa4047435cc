/*
 * Checks the computer-played seats and the win tally by running whole matches. Play() feeds a
 * script of menu clicks and waits to the game and the tests read its JSON dumps, while Open()
 * builds a runtime that a test steps frame by frame, setting the buttons itself. RuleState()
 * reduces a running game to what the rules produced, so two runs can be compared: with computer
 * seats against a replay of their button presses, and with the switch off against a scene that has
 * none. Class-wide state is shared by runtimes, so one is destroyed before the next opens.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/scripted_run.h"
#include "platform/runtime.h"
#include "scenes/game_state.h"
#include "scenes/scene_list.h"
#include "settings/computer_seats.h"
#include "settings/hero_roster.h"
#include "settings/match_preferences.h"
#include "settings/mode_actions.h"

namespace sb {
namespace {

using nlohmann::json;
using Prefs = std::vector<std::pair<std::string, int>>;

test::ScriptedRun Play(const std::string& script) {
    const std::filesystem::path dir = test::FreshDirectory();
    test::ScriptedRun run = test::PlayScript(script, dir);
    std::filesystem::remove_all(dir);
    return run;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

/// The menu's road to `action`: the player count, then the mode.
std::string Choose(const ModeAction& action) {
    // Indexed by the people count less one, so PeopleOf() must give 1 to 4; two people, for
    // example, click ButtonTwo and then the button named after the action.
    const char* counts[] = {"ButtonOne", "ButtonTwo", "ButtonThree", "ButtonFour"};
    return std::string("click PlayerChoice\nclick ") + counts[PeopleOf(action) - 1] + "\nclick " +
           std::string(action.name) + "\n";
}

bool ObjectShown(const json& dump, const std::string& name) {
    for (const json& object : dump["objects"])
        if (object["name"] == name) return object["active"].get<bool>();
    // A missing object fails the test and also reads as not shown, so EXPECT_FALSE on the result
    // cannot pass by a misspelt name.
    ADD_FAILURE() << "no object " << name;
    return false;
}

TEST(ComputerSeats, EveryModeChosenByFewerThanFourPlaysWithFourHeroesThePeopleFirst) {
    for (const ModeAction& action : kModeActions) {
        SCOPED_TRACE(std::string(action.name));
        const int people = PeopleOf(action);
        const test::ScriptedRun run =
            Play("pref ComputerSeats 1\nload 0\n" + Choose(action) + "frames 4\ndump\n");
        ASSERT_EQ(run.code, 0);
        ASSERT_EQ(run.dumps.size(), 1u) << run.out;
        const json& dump = run.dumps[0];
        // Whatever the number of people, the stored keys are those of the mode's four-hero form;
        // the people count is kept in a key of its own, and only when it is below four.
        const ModeAction& four = FourHeroForm(action);
        json prefs = json::object();
        for (int i = 0; i < four.writeCount; ++i) prefs[four.writes[i].key] = four.writes[i].value;
        prefs["ComputerSeats"] = 1;
        if (people < 4) prefs["HowManyPeople"] = people;
        EXPECT_EQ(dump["prefs"], prefs);
        const bool galaxian = action.scene == SceneIndex::Galaxian;
        for (const HeroInfo& info : kRoster) {
            const std::string name(info.name);
            // People take the first seats in roster order: with two of them indexes 0 and 1, Thor
            // and Captain, are human, and Hulk and Iron go to the computer.
            const bool computer = IndexOf(info.hero) >= people;
            EXPECT_EQ(dump["state"]["ComputerSeats"][name], computer) << name;
            if (galaxian)
                EXPECT_TRUE(ObjectShown(dump, name)) << name << "'s paddle";
            else
                EXPECT_EQ(dump["state"]["ButtonCrossScript"]["Open" + name], true) << name;
            EXPECT_EQ(dump["texts"][std::string(info.button) + "Label"],
                      Upper(name) + "  " +
                          (computer ? std::string("CPU") : std::string(info.defaultKeyName)));
        }
    }
}

// The six dumps follow one session: the switch off, switched on, a match for one person, its
// replay, the menu again, and a match with the switch turned off. Checks on a later dump rely on
// the earlier clicks having worked.
TEST(ComputerSeats, TheSwitchIsStoredAndOnlyItChangesItAndTheSeatsStayOnReplay) {
    const test::ScriptedRun run = Play(
        "load 0\nclick PlayerChoice\ndump\n"
        "click ComputerSeatsButton\ndump\n"
        "click ButtonOne\nclick OnePlayer\nframes 4\ndump\n"
        "wait 100\nclick Replay\nframes 2\ndump\n"
        "click HomeButton\nframes 2\nclick PlayerChoice\ndump\n"
        "click ComputerSeatsButton\nclick ButtonOne\nclick OnePlayer\nframes 4\ndump\n");
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.dumps.size(), 6u) << run.out;
    const std::string caption = "Computer heroes in empty seats: ";
    EXPECT_EQ(run.dumps[0]["texts"]["ComputerSeatsButton"], caption + "OFF");
    EXPECT_EQ(run.dumps[0]["texts"]["OnePlayer"], "vs Thanos");
    EXPECT_EQ(run.dumps[1]["texts"]["ComputerSeatsButton"], caption + "ON");
    EXPECT_EQ(run.dumps[1]["prefs"]["ComputerSeats"], 1);
    EXPECT_EQ(run.dumps[1]["texts"]["OnePlayer"], "Battle") << "alone, it is a battle of four";
    const json seats{{"Thor", false}, {"Captain", true}, {"Hulk", true}, {"Iron", true}};
    EXPECT_EQ(run.dumps[2]["state"]["ComputerSeats"], seats);
    EXPECT_FALSE(ObjectShown(run.dumps[2], "Thanos"));
    EXPECT_EQ(run.dumps[3]["state"]["ComputerSeats"], seats) << "the same seats on a replay";
    EXPECT_EQ(run.dumps[3]["prefs"], run.dumps[2]["prefs"]);
    // The main menu clears the mode, not the switch; switched off, the mode is as it was.
    EXPECT_EQ(run.dumps[4]["prefs"], (json{{"ComputerSeats", 1}}));
    EXPECT_EQ(run.dumps[4]["texts"]["ComputerSeatsButton"], caption + "ON");
    // HowManyPlayer is back to 1 and HowManyPeople is gone, so the choice is stored as without the
    // feature and Thanos returns as the lone player's opponent.
    EXPECT_EQ(run.dumps[5]["prefs"], (json{{"ComputerSeats", 0}, {"HowManyPlayer", 1}}));
    EXPECT_EQ(run.dumps[5]["state"]["ComputerSeats"],
              (json{{"Thor", false}, {"Captain", false}, {"Hulk", false}, {"Iron", false}}));
    EXPECT_TRUE(ObjectShown(run.dumps[5], "Thanos"));
}

// The script goes through an arena match past its end, a replay, a capture match left by the back
// key and a Galaxian match, so a random draw or leftover state that differs between runs shows up
// in the text.
TEST(ComputerSeats, ASeededRunWithComputerHeroesReplaysByteForByte) {
    const std::string script =
        "pref ComputerSeats 1\nload 0\n" + Choose(*FindModeAction("TwoPlayerWithThanos")) +
        "wait 101\ndump\nclick Replay\nwait 20\ndump\nclick HomeButton\nframes 2\n" +
        Choose(*FindModeAction("OnePlayerCapture")) + "wait 30\ndump\nback\nframes 2\n" +
        Choose(*FindModeAction("ThreePlayerGalxian")) + "wait 40\ndump\n";
    const test::ScriptedRun first = Play(script);
    const test::ScriptedRun second = Play(script);
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(first.dumps.size(), 4u) << first.out;
    EXPECT_EQ(first.out, second.out);
    // Two idle runs would be equal too. With two people Iron is a computer seat, so his kills
    // prove that the seat was really played.
    EXPECT_GT(first.dumps[0]["state"]["KDManagerScript"]["IronKill"].get<float>(), 0)
        << "the computer heroes played";
}

/// The game's scenes in a runtime of its own, `prefs` stored, `scene` open.
std::unique_ptr<Runtime> Open(std::uint64_t seed, const Prefs& prefs, int scene) {
    // Order matters: class state is cleared before the runtime exists, and the preferences are
    // stored before the load, since the scene draws its roster from them then.
    ResetClassState();
    auto runtime = std::make_unique<Runtime>(PreferenceStore(), seed);
    RegisterScenes(*runtime);
    for (const auto& [key, value] : prefs) runtime->Prefs().SetInt(key, value);
    runtime->LoadSceneNow(scene);
    return runtime;
}

/// Each frame's latched answers for the four buttons: held, pressed, released.
using Buttons = std::array<std::array<bool, 3>, 4>;

/// The objects of the computer seats and of the tally, and everything below them.
bool IsPartOfTheFeature(const SceneObject& object) {
    // Starts at the object itself and climbs to the root, so a label nested at some depth below
    // one of these parents is found as well.
    for (const SceneObject* up = &object; up; up = up->Parent())
        for (const char* name : {"ComputerPlayers", "ComputerPaddles", "ResultTally", "TallyRow"})
            if (up->name == name) return true;
    return false;
}

/// What the rules made of a match, by the state dump, and where everything in the world is.
json RuleState(Runtime& runtime) {
    // ComputerSeats is dropped because it differs by design between the runs compared; what is
    // left must be equal. Positions are compared exactly, with no tolerance, so even a tiny drift
    // counts as a difference.
    json state = DumpGameState(runtime);
    state.erase("ComputerSeats");
    json world = json::array();
    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder())
        if (object->sprite && !object->IsDestroyed())
            world.push_back({object->name, object->ActiveInHierarchy(), object->Position().x,
                             object->Position().y, object->Rotation()});
    state["world"] = world;
    json texts = json::object();
    for (const SceneObject* object : runtime.ObjectsInHierarchyOrder())
        if (object->text && !object->IsDestroyed() && !IsPartOfTheFeature(*object))
            texts[object->name] = object->text->text;
    state["texts"] = texts;
    return state;
}

TEST(ComputerSeats, ComputerHeroesActOnlyThroughTheirButtons) {
    // A match with computer heroes, and the same match without them in which the test presses
    // their buttons exactly as they did: the rules must make the same of both.
    const struct {
        const char* mode;
        Prefs keys;
        int scene;
        int frames;
    } matches[] = {
        {"battle with the enemy", {{"Thanos", 41}}, 1, 40 * 60},
        {"capture", {{"HowManyPlayer", 4}}, 2, 30 * 60},
        {"galaxian", {{"GalaxyPlayer", 4}}, 3, 40 * 60},
    };
    for (const auto& match : matches) {
        SCOPED_TRACE(match.mode);
        Prefs seated = match.keys;
        seated.insert(seated.end(), {{"ComputerSeats", 1}, {"HowManyPeople", 1}});
        std::vector<Buttons> frames;
        json played;
        int presses = 0;
        {
            auto game = Open(9, seated, match.scene);
            bool finger = false;
            for (int frame = 0; frame < match.frames; ++frame) {
                // A finger on a computer's button, and its key: neither reaches it.
                if (frame % 7 == 0) game->Controls().SetHeld("Jump3", finger = !finger);
                game->Frame(1.0f / 60);
                Buttons buttons{};
                for (std::size_t b = 0; b < 4; ++b) {
                    const std::string_view name = kHeroButtons[b];
                    // Read after the frame, when the answers are those the rules saw in it.
                    // Pressed and released are kept beside held because a press and release within
                    // one frame leaves held as it was.
                    buttons[b] = {game->Controls().Held(name), game->Controls().Pressed(name),
                                  game->Controls().Released(name)};
                    presses += buttons[b][1];
                }
                frames.push_back(buttons);
            }
            played = RuleState(*game);
            // The corner labels and who's who say which seats are the computer's.
            played.erase("texts");
        }
        EXPECT_GT(presses, 30) << "the computer heroes pressed their buttons";
        // The same seed gives the rules the same random draws. Equality therefore also needs the
        // computer heroes to leave that generator alone, since one extra draw would shift the
        // later ones.
        auto game = Open(9, match.keys, match.scene);
        for (const Buttons& buttons : frames) {
            for (std::size_t b = 0; b < 4; ++b) {
                const std::string name(kHeroButtons[b]);
                const auto [held, pressed, released] = buttons[b];
                // Both edges in one frame need two calls that end in the recorded state: held true
                // becomes up then down, held false becomes down then up. A single call would set
                // the state and lose the tap.
                if (pressed && released) {
                    // Up and down again, or down and up, between two frames.
                    game->Controls().SetHeld(name, !held);
                    game->Controls().SetHeld(name, held);
                } else {
                    game->Controls().SetHeld(name, held);
                }
            }
            game->Frame(1.0f / 60);
        }
        json replayed = RuleState(*game);
        replayed.erase("texts");
        EXPECT_EQ(replayed, played);
    }
    ResetClassState();
}

TEST(ComputerSeats, SwitchedOffEveryModePlaysAsWithoutThemAtAll) {
    // Each mode chosen as the menu does with the switch absent, 0 or 2, and with no computer
    // seats in the scene at all: every player pressing on a rhythm of their own, the same rules'
    // state every second.
    const auto play = [](const ModeAction& action, const char* stored, bool keepFeature) {
        ResetClassState();
        Runtime runtime(PreferenceStore(), 5);
        RegisterScenes(runtime);
        MatchPreferences prefs(runtime.Prefs());
        if (stored) prefs.Write("ComputerSeats", std::atoi(stored));
        StoreModeChoice(prefs, action);
        runtime.LoadSceneNow(static_cast<int>(action.scene));
        if (!keepFeature)
            for (const char* name : {"ComputerPlayers", "ComputerPaddles", "ResultTally"})
                if (SceneObject* part = runtime.FindByName(name)) part->Destroy();
        std::vector<json> states;
        // Three seconds past the arena clocks of 50 s and 100 s, so that the end of the match and
        // its result panel are compared too.
        const int frames = (action.scene == SceneIndex::CaptureArea ? 53 : 103) * 60;
        for (int frame = 0; frame < frames; ++frame) {
            for (const HeroInfo& info : kRoster) {
                // Each button repeats every 157 frames: a tap of two, then a hold over phases 91
                // to 129. The offset of 23 per seat keeps them apart, so Iron starts at phase 69
                // and first goes down at frame 22, where 22 + 69 = 91.
                const int phase = (frame + 23 * IndexOf(info.hero)) % 157;
                runtime.Controls().SetHeld(std::string(info.button),
                                           phase < 2 || (phase > 90 && phase < 130));
            }
            runtime.Frame(1.0f / 60);
            // Frame 0 is included, so entry i is the state at i seconds and the index below can be
            // reported as time.
            if (frame % 60 == 0) states.push_back(RuleState(runtime));
        }
        ResetClassState();
        return states;
    };
    for (const ModeAction& action : kModeActions) {
        SCOPED_TRACE(std::string(action.name));
        const std::vector<json> without = play(action, nullptr, false);
        for (const char* stored : {static_cast<const char*>(nullptr), "0", "2"}) {
            const std::vector<json> with = play(action, stored, true);
            ASSERT_EQ(with.size(), without.size());
            for (std::size_t i = 0; i < with.size(); ++i)
                ASSERT_EQ(with[i], without[i])
                    << (stored ? stored : "absent") << ", at " << i << " s";
        }
    }
}

TEST(WinTally, CountsEveryWinnerOfATieAndLastsThroughReplayAndTheMainMenu) {
    // Nobody presses: the four tie at 0 and all win, twice; then Galaxian, won by one side.
    const test::ScriptedRun run = Play(
        "pref HowManyPlayer 4\npref HardCore 0\nload 1\ndump\nwait 100\ndump\n"
        "click Replay\nwait 100\ndump\nclick MainMenu\nframes 2\ndump\n"
        "pref GalaxyPlayer 2\nload 3\nwait 200\ndump\n");
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.dumps.size(), 5u) << run.out;
    const auto tally = [&](std::size_t dump) { return run.dumps[dump]["state"]["Tally"]; };
    EXPECT_EQ(tally(0), (json{{"Thor", 0}, {"Captain", 0}, {"Hulk", 0}, {"Iron", 0}}));
    const json& ended = run.dumps[1];
    EXPECT_EQ(ended["state"]["ButtonCrossScript"]["IsGameOver"], true);
    EXPECT_EQ(tally(1), (json{{"Thor", 1}, {"Captain", 1}, {"Hulk", 1}, {"Iron", 1}}));
    // On the panel in the frame the match ended.
    EXPECT_EQ(ended["texts"]["TallyHulk"], "HULK 1");
    EXPECT_EQ(tally(2), (json{{"Thor", 2}, {"Captain", 2}, {"Hulk", 2}, {"Iron", 2}}));
    EXPECT_EQ(run.dumps[2]["texts"]["TallyIron"], "IRON 2");
    EXPECT_EQ(tally(3), tally(2)) << "the main menu keeps it";
    // Galaxian of two: the one hero of the side that won, not the teammate who sat out.
    const json& galaxian = run.dumps[4];
    ASSERT_EQ(galaxian["state"]["GalaxianManager"]["IsGameOver"], true);
    // A score of 10 wins, so if Thor's side has not reached it, the other side won; the game is
    // known to be over from the check above.
    const bool thorHulkWon = galaxian["state"]["GalaxianManager"]["ThorScore"].get<float>() >= 10;
    int gained = 0;
    for (const HeroInfo& info : kRoster) {
        const std::string name(info.name);
        // Two is what each hero had before, from the two ties. The winner goes to 3 and the others
        // stay at 2; the sum below, exactly 1, rules out a win for the teammate as well.
        const int more = tally(4)[name].get<int>() - 2;
        gained += more;
        if (more == 0) continue;
        EXPECT_EQ(more, 1) << name;
        EXPECT_EQ(info.team == GalaxianTeam::ThorHulk, thorHulkWon) << name;
        EXPECT_TRUE(ObjectShown(galaxian, name)) << name << " played";
        EXPECT_EQ(galaxian["texts"]["Tally" + name], Upper(name) + " 3");
    }
    EXPECT_EQ(gained, 1);
}

}  // namespace
}  // namespace sb
