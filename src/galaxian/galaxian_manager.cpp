#include "galaxian/galaxian_manager.h"

#include <algorithm>
#include <span>
#include <string>

#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "platform/single_instance.h"
#include "settings/match_preferences.h"
#include "settings/number_format.h"
#include "settings/object_tags.h"
#include "settings/preference_keys.h"
#include "settings/scene_catalogue.h"
#include "settings/win_tally.h"
#include "sounds/sound_manager_galaxian.h"

namespace sb {

const std::array<GalaxianManager::HeroMembers, 4> GalaxianManager::kHeroMembers{{
    {&GalaxianManager::Thor, &GalaxianManager::OpenThor, &GalaxianManager::ThorScore,
     &GalaxianManager::ThorScoreText},
    {&GalaxianManager::Captain, &GalaxianManager::OpenCaptain, &GalaxianManager::CaptainScore,
     &GalaxianManager::CaptainScoreText},
    {&GalaxianManager::Hulk, &GalaxianManager::OpenHulk, &GalaxianManager::HulkScore,
     &GalaxianManager::HulkScoreText},
    {&GalaxianManager::Iron, &GalaxianManager::OpenIron, &GalaxianManager::IronScore,
     &GalaxianManager::IronScoreText},
}};

const std::array<GalaxianManager::TeamMembers, 2> GalaxianManager::kTeamMembers{{
    {GalaxianTeam::ThorHulk, Hero::Thor, &GalaxianManager::WinThorHulk,
     &GalaxianManager::TempThorHulk},
    {GalaxianTeam::IronCaptain, Hero::Iron, &GalaxianManager::WinIronCaptain,
     &GalaxianManager::TempIronCaptain},
}};

namespace {

constexpr Hero T = Hero::Thor, C = Hero::Captain, H = Hero::Hulk, I = Hero::Iron;

// Who plays, by the draw: with two players one hero per team, with three one team short.
constexpr std::array<std::array<Hero, 2>, 2> kTwoPlayerSides{{{T, I}, {H, C}}};
constexpr std::array<std::array<Hero, 3>, 4> kThreePlayerSides{
    {{T, C, I}, {T, H, I}, {H, C, I}, {T, H, C}}};

// The orders in which the labels are blanked and refreshed.
constexpr std::array<Hero, 4> kBlankOrder{T, H, I, C};
constexpr std::array<Hero, 4> kRefreshOrder{C, H, T, I};

}  // namespace

void GalaxianManager::OnCreated() {
    // A controller left over from an earlier load of the scene is gone by now, so the new one
    // takes over; a second controller in the same scene is neither used nor destroyed.
    PublishSceneLocal(instance, *this);
}

void GalaxianManager::OnBeforeFirstFrame() {
    InstantiateMe();
    SetUpSides();
}

void GalaxianManager::OnFrame() {
    RefreshScoreLabels();
    WinTest();
}

void GalaxianManager::SetUpSides() {
    MatchPreferences prefs(Game().Prefs());
    const auto takeSides = [this](std::span<const Hero> inPlay) {
        for (const Hero hero : kHeroes) {
            const HeroMembers& members = kHeroMembers[IndexOf(hero)];
            if (std::find(inPlay.begin(), inPlay.end(), hero) != inPlay.end())
                this->*members.open = true;
            else
                Show(this->*members.paddle, false);
        }
    };
    // Read afresh for each test.
    if (prefs.Read(keys::kGalaxyPlayer) == 2)
        takeSides(kTwoPlayerSides[Game().Rng().Range(1, 3) - 1]);
    if (prefs.Read(keys::kGalaxyPlayer) == 3)
        takeSides(kThreePlayerSides[Game().Rng().Range(1, 5) - 1]);
    if (prefs.Read(keys::kGalaxyPlayer) == 4)
        for (const HeroMembers& members : kHeroMembers) this->*members.open = true;

    for (const Hero hero : kBlankOrder)
        if (!IsOpen(hero)) SetText(this->*kHeroMembers[IndexOf(hero)].scoreText, "");
}

void GalaxianManager::RefreshScoreLabels() {
    // Kept up after the match is over, too.
    for (const Hero hero : kRefreshOrder) {
        const HeroMembers& members = kHeroMembers[IndexOf(hero)];
        if (this->*members.open)
            SetText(this->*members.scoreText, FormatCount(this->*members.score));
    }
}

void GalaxianManager::WinTest() {
    // Repeated every frame while a team stands at 10, so a ball served by the winning goal (or
    // any other left over) goes within a frame, one per team per frame.
    const bool wasOver = IsGameOver;
    for (const TeamMembers& team : kTeamMembers) {
        if (ScoreOf(team.scoreHolder) < kWinningScore) continue;
        Show(WinPanel, true);
        Show(this->*team.winner, true);
        IsGameOver = true;
        // Counted once, as the match ends; the heroes of the team who played are its winners.
        if (!wasOver)
            for (const HeroInfo& info : kRoster)
                if (info.team == team.team && IsOpen(info.hero)) WinTally::Count(info.hero);
        if (SceneObject* ball = Game().FindWithTag(tags::kBall)) ball->Destroy();
    }
}

void GalaxianManager::InstantiateMe() {
    if (IsGameOver) return;
    Game().Instantiate(BallPrefab, Object().Position(), 0);
}

void GalaxianManager::AddGoal(GalaxianTeam team) {
    for (const HeroInfo& info : kRoster)
        if (info.team == team) ScoreOf(info.hero) += 1;
}

void GalaxianManager::StartGoalBanner(GalaxianTeam team) {
    for (const TeamMembers& members : kTeamMembers)
        if (members.team == team) (this->*members.startBanner)();
}

void GalaxianManager::TempThorHulk() {
    StartSequence("CoTempThorHulk", CoTempThorHulk());
}

void GalaxianManager::TempIronCaptain() {
    StartSequence("CoTempIronCaptain", CoTempIronCaptain());
}

Sequence GalaxianManager::CoTempThorHulk() {
    return ShowBanner(&GalaxianManager::TempWinThorHulk);
}

Sequence GalaxianManager::CoTempIronCaptain() {
    return ShowBanner(&GalaxianManager::TempWinIronCaptain);
}

Sequence GalaxianManager::ShowBanner(ObjectHandle GalaxianManager::*banner) {
    Show(this->*banner, true);
    co_await WaitSeconds{kBannerSeconds};
    Show(this->*banner, false);
}

void GalaxianManager::MainMenuButton() {
    Game().LoadScene(std::string(SceneNameOf(SceneIndex::MainMenu)));
    if (SoundManagerGalaxian* sounds = SoundManagerGalaxian::instance.Get())
        sounds->PlayButtonSoud();
}

void GalaxianManager::ReplayButton() {
    Game().LoadScene(std::string(SceneNameOf(SceneIndex::Galaxian)));
    if (SoundManagerGalaxian* sounds = SoundManagerGalaxian::instance.Get())
        sounds->PlayButtonSoud();
}

}  // namespace sb
