/*
 * Starts matches from stored preferences and checks what the arena makes of them: which heroes are
 * in play, whether the enemy and the obstacles appear, and how scores, meters and clock begin. A
 * mode is one preference key with a value, and the roster is drawn at random among that mode's
 * rows while the scene loads. Tests therefore set preferences and seed first, load next, and only
 * then read InPlay() and the shown objects.
 */
#include <map>
#include <set>

#include "arena/arena_fixture.h"
#include "arena/thanos_movement.h"

namespace sb {
namespace {

using test::ArenaFixture;
using Roster = std::vector<Hero>;

constexpr Hero T = Hero::Thor, C = Hero::Captain, H = Hero::Hulk, I = Hero::Iron;
// Rosters compare as ordered lists, so each row keeps the order of kRoster: Thor, Captain, Hulk,
// Iron. A row written {I, T} would never match a drawn {T, I}.
const std::set<Roster> kSingles{{T}, {C}, {H}, {I}};
const std::set<Roster> kPairs{{T, I}, {C, H}};
const std::set<Roster> kTrios{{T, C, I}, {T, H, I}, {C, H, I}, {T, C, H}};
const std::set<Roster> kAll{{T, C, H, I}};

struct ModeCase {
    std::string key;
    int value;
    std::set<Roster> rosters;  // every roster the draw can give, in roster order
    bool enemy;
    bool obstacles;
};

class RosterSetup : public ArenaFixture {
  protected:
    std::vector<Hero> Visible() {
        std::vector<Hero> shown;
        for (const HeroInfo& info : kRoster)
            if (HeroObject(info.hero).ActiveSelf()) shown.push_back(info.hero);
        return shown;
    }
};

TEST_F(RosterSetup, EachModeSeatsExactlyTheRowsOfItsDrawTableAndEveryRowOccurs) {
    // With the Thanos key the tens digit is the number of heroes, so 21 seats a pair and 41 all
    // four, with the enemy added. Under the other two keys the enemy appears only beside a single
    // hero.
    const ModeCase cases[] = {
        {"HowManyPlayer", 1, kSingles, true, false},
        {"HowManyPlayer", 2, kPairs, false, false},
        {"HowManyPlayer", 3, kTrios, false, false},
        {"HowManyPlayer", 4, kAll, false, false},
        {"Thanos", 21, kPairs, true, false},
        {"Thanos", 31, kTrios, true, false},
        {"Thanos", 41, kAll, true, false},
        {"ObsLao", 1, kSingles, true, true},
        {"ObsLao", 2, kPairs, false, true},
        {"ObsLao", 3, kTrios, false, true},
        {"ObsLao", 4, kAll, false, true},
    };
    for (const ModeCase& mode : cases) {
        SCOPED_TRACE(mode.key + " = " + std::to_string(mode.value));
        // An empty store per mode, or the key of the previous one would still be there beside the
        // new key.
        runtime.Prefs() = PreferenceStore();
        runtime.Prefs().SetInt(mode.key, mode.value);
        std::set<Roster> seen;
        // Fixed seeds make the draws repeatable, and forty of them give a four-row table ample
        // chance to show each row.
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            runtime.Rng().Seed(seed);
            runtime.LoadSceneNow(1);
            Step();
            const Roster open = InPlay();
            EXPECT_TRUE(mode.rosters.count(open)) << "seed " << seed;
            EXPECT_EQ(Visible(), open) << "only the heroes in play are shown";
            EXPECT_EQ(Shown("Thanos"), mode.enemy);
            EXPECT_EQ(Shown("ThanosPointText"), mode.enemy);
            // His second count waits on the result panel.
            EXPECT_EQ(Named("ThanosPointText2").ActiveSelf(), mode.enemy);
            EXPECT_EQ(Arena().EnemyInPlay(), mode.enemy);
            EXPECT_EQ(Shown("Brick"), mode.obstacles);
            EXPECT_EQ(Shown("BGnew"), mode.obstacles);
            EXPECT_TRUE(Shown("HomeButton"));
            seen.insert(open);
        }
        EXPECT_EQ(seen, mode.rosters);
    }
}

TEST_F(RosterSetup, TwoPlayerPairsAreEquallyLikely) {
    runtime.Prefs().SetInt("HowManyPlayer", 2);
    std::map<Roster, int> counts;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        runtime.Rng().Seed(seed);
        runtime.LoadSceneNow(1);
        ++counts[InPlay()];
    }
    ASSERT_EQ(counts.size(), 2u);
    for (const auto& [roster, count] : counts) {
        // With even odds 400 draws give 200 each with a standard deviation of 10, so the limits
        // lie four deviations out.
        EXPECT_GT(count, 160);
        EXPECT_LT(count, 240);
    }
}

TEST_F(RosterSetup, WithNoModeStoredNobodyPlaysButEveryoneSpinsAndButtonsDoNothing) {
    Open({}, 2);
    EXPECT_TRUE(InPlay().empty());
    EXPECT_EQ(Visible(), (Roster{T, C, H, I}));
    EXPECT_FALSE(Shown("Brick"));
    EXPECT_FALSE(Shown("Thanos"));
    const float angle = HeroObject(T).Rotation();
    const Vec3 at = HeroObject(T).Position();
    Step();
    EXPECT_NE(HeroObject(T).Rotation(), angle) << "spins";
    Hold(T);
    Wait(0.5);
    Release(T);
    Step();
    EXPECT_FLOAT_EQ(HeroObject(T).Position().x, at.x);
    EXPECT_FLOAT_EQ(HeroObject(T).Position().y, at.y);
    EXPECT_TRUE(Projectiles(T).empty());
}

TEST_F(RosterSetup, AMatchStartsCleanEvenAfterOneLeftWithTheBackKey) {
    // What a match left with the back key leaves behind.
    ButtonCrossScript::ThorPoint = 7;
    ButtonCrossScript::IronPoint = -2;
    ButtonCrossScript::CaptainDied = true;
    ButtonCrossScript::IronDied = true;
    ThanosMovement::ThanosPoint = 4;
    Open({{"HowManyPlayer", 4}});
    for (const HeroInfo& info : kRoster) {
        EXPECT_EQ(ButtonCrossScript::PointOf(info.hero), 0) << info.name;
        EXPECT_FALSE(ButtonCrossScript::DiedOf(info.hero)) << info.name;
        EXPECT_TRUE(HeroObject(info.hero).ActiveSelf()) << info.name << " is not taken away";
    }
    EXPECT_EQ(ThanosMovement::ThanosPoint, 0);
    EXPECT_EQ(Text("ThorPointText"), "0");
}

TEST_F(RosterSetup, MatchStartFillsTheMeterAndSetsTheClockForTheArena) {
    Open({{"HowManyPlayer", 2}});
    EXPECT_EQ(Text("CountDownText"), "Time\n100");
    for (const HeroInfo& info : kRoster) {
        const ButtonCrossScript::HeroSeat seat = Arena().SeatOf(info.hero);
        EXPECT_EQ(Text(std::string(info.name) + "LeftBulletText"), "5") << "in play or not";
        EXPECT_FLOAT_EQ(seat.current, 5);
        EXPECT_TRUE(seat.canFire);
    }

    // The capture arena runs the same controller on a 50 s clock.
    runtime.LoadSceneNow(1);
    // Set between the load and the first frame, because the clock is chosen when that frame starts
    // the controller.
    Arena().CaptureLevel = true;
    Step();
    EXPECT_EQ(Text("CountDownText"), "Time\n50");
}

}  // namespace
}  // namespace sb
