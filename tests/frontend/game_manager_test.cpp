/*
 * Runs matches in the arena and checks what leaving one does to the class-wide points, the stored
 * keys, the active scene and the sounds. The tests open the arena with a set of preference keys,
 * and those about the result panel first let the clock run out through EndMatch. A clicked button
 * changes the points and plays its sound at once, but the scene changes in the following Step, so
 * the checks stand on both sides of that Step. The last test stays inside one scene and counts
 * plays per sound.
 */
#include <functional>

#include "arena/arena_fixture.h"
#include "arena/thanos_movement.h"
#include "sounds/sound_manager.h"

namespace sb {
namespace {

using test::ArenaFixture;

class ResultPanel : public ArenaFixture {
  protected:
    // A fatal assertion in a helper returns from the helper alone, so a test goes on to its click
    // even if the panel did not show.
    void EndMatch() {
        Arena().CurrentTime = 1.01f;
        Step();
        ASSERT_TRUE(Shown("OverPanel"));
    }
    // Reads through the instance on each call, so after a scene change it counts the plays of the
    // new holder, which start at 0.
    int ClickPlays() { return SoundManager::instance->ButtonFx->sound->Plays(); }
};

TEST_F(ResultPanel, ReplayPlaysTheClickResetsThePointsAndKeepsTheMode) {
    Open({{"HowManyPlayer", 2}, {"HardCore", 1}});
    // The points start away from zero, one of them negative, so that the zeros expected later
    // prove a reset.
    ButtonCrossScript::HulkPoint = 3;
    ButtonCrossScript::ThorPoint = -2;
    ThanosMovement::ThanosPoint = 2;
    EndMatch();
    // The allocator may reuse the old holder's address, so identity is the object's serial.
    const std::uint64_t before = SoundManager::instance->Object().Serial();
    ASSERT_TRUE(runtime.Ui().Click(Named("Replay")));
    EXPECT_EQ(ClickPlays(), 1);
    for (const HeroInfo& info : kRoster) EXPECT_EQ(ButtonCrossScript::PointOf(info.hero), 0);
    EXPECT_EQ(ThanosMovement::ThanosPoint, 0);
    EXPECT_EQ(runtime.ActiveSceneName(), "SampleScene") << "the load waits for the frame's end";

    Step();
    EXPECT_EQ(runtime.ActiveSceneName(), "SampleScene");
    EXPECT_FALSE(Arena().IsGameOver);
    EXPECT_EQ(InPlay().size(), 2u);
    EXPECT_EQ(runtime.Prefs().GetInt("HardCore"), 1);
    ASSERT_TRUE(SoundManager::instance);
    EXPECT_GT(SoundManager::instance->Object().Serial(), before)
        << "the new scene's holder took over";
    EXPECT_EQ(ClickPlays(), 0);
    EXPECT_EQ(Ledger().ThorKill + Ledger().ThorDeath, 0) << "a fresh ledger";
}

TEST_F(ResultPanel, MainMenuDeletesOnlyTheModeKeys) {
    Open({{"HowManyPlayer", 2},
          {"HardCore", 0},
          {"ObsLao", 2},
          {"Thanos", 21},
          {"GalaxyPlayer", 3},
          {"SmartThanos", 21},
          {"Muted", 1},
          {"DarkMode", 1},
          {"HowManyPeople", 2},
          {"ComputerSeats", 1}});
    ButtonCrossScript::IronPoint = 4;
    EndMatch();
    ASSERT_TRUE(runtime.Ui().Click(Named("MainMenu")));
    EXPECT_EQ(ClickPlays(), 1);
    EXPECT_EQ(ButtonCrossScript::IronPoint, 0);
    Step();
    EXPECT_EQ(runtime.ActiveSceneName(), "MainMenu");
    for (const char* key :
         {"HowManyPlayer", "HardCore", "ObsLao", "Thanos", "GalaxyPlayer", "HowManyPeople"})
        EXPECT_FALSE(runtime.Prefs().HasKey(key)) << key;
    for (const char* key : {"SmartThanos", "Muted", "DarkMode", "ComputerSeats"})
        EXPECT_TRUE(runtime.Prefs().HasKey(key)) << key;
}

// Leaves without EndMatch, so the clock has not run out; the mode key must still be gone once the
// menu is open.
TEST_F(ResultPanel, TheHomeButtonLeavesForTheMenuDuringTheMatch) {
    Open({{"HowManyPlayer", 2}});
    ASSERT_TRUE(runtime.Ui().Click(Named("HomeButton")));
    Step();
    EXPECT_EQ(runtime.ActiveSceneName(), "MainMenu");
    EXPECT_FALSE(runtime.Prefs().HasKey("HowManyPlayer"));
}

TEST_F(ResultPanel, SoundManagerPlayOperationsEachSoundTheirOwnSlot) {
    Open({{"HowManyPlayer", 2}});
    SoundManager& sounds = *SoundManager::instance;
    const std::pair<std::function<void()>, ObjectHandle*> operations[] = {
        {[&] { sounds.ShootIron(); }, &sounds.IronBlast},
        {[&] { sounds.ShootHulk(); }, &sounds.HulkBlast},
        {[&] { sounds.ShootThor(); }, &sounds.ThorBlast},
        {[&] { sounds.ShootCaptain(); }, &sounds.CaptainBlast},
        {[&] { sounds.ShootThanos(); }, &sounds.ThanosBlast},
        {[&] { sounds.ButtonPlay(); }, &sounds.ButtonFx},
    };
    // After operation i the sounds 0 to i have played once and the later ones not at all. With i =
    // 2 the counts must be 1, 1, 1, 0, 0, 0, so an operation that plays another's sound fails in
    // its own round.
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        operations[i].first();
        for (std::size_t j = 0; j < std::size(operations); ++j)
            EXPECT_EQ((*operations[j].second)->sound->Plays(), j <= i ? 1 : 0) << i << " " << j;
    }
    runtime.Sound().SetPaused(true);
    // The loop above left this count at 1, so a play that got through the pause would make it 2.
    sounds.ShootThor();
    EXPECT_EQ(sounds.ThorBlast->sound->Plays(), 1) << "silent under the pause";
    runtime.Sound().SetPaused(false);
}

}  // namespace
}  // namespace sb
