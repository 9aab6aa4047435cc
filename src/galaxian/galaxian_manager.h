#pragma once

#include <array>

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "platform/scene_template.h"
#include "settings/hero_roster.h"

namespace sb {

/// The paddle-and-ball arena's controller: seats the heroes for the stored player count, serves
/// the balls, shows the scores, the goal banners and the result panel, and ends the match when a
/// team reaches 10 goals. ThorHulk defends the left, IronCaptain the right.
///
/// Before the first frame, in this order: the first ball, then the sides. Every frame: the
/// score labels, then the win test (which keeps destroying any ball left once a team has won).
class GalaxianManager : public Behaviour {
  public:
    /// Set once a team has won; stays set for the rest of the scene.
    bool IsGameOver = false;
    // Scene references, filled in with the scene.
    /// Goal banners, each shown for 1.5 s after a goal of its team.
    ObjectHandle TempWinIronCaptain;
    ObjectHandle TempWinThorHulk;
    /// The result panel with the two navigation buttons.
    ObjectHandle WinPanel;
    /// Winner banners.
    ObjectHandle WinIronCaptain;
    ObjectHandle WinThorHulk;
    /// The ball, served at this object's position.
    Template BallPrefab;
    ObjectHandle CaptainScoreText;
    ObjectHandle HulkScoreText;
    ObjectHandle ThorScoreText;
    ObjectHandle IronScoreText;
    /// Goals per hero, written by the ball. A goal counts for both members of the scoring team,
    /// absent or not, so teammates' scores are always equal; only whole numbers occur.
    float CaptainScore = 0;
    float HulkScore = 0;
    float ThorScore = 0;
    float IronScore = 0;

    /// The controller in use: the first one of a scene load, until its object is gone.
    static inline Ref<GalaxianManager> instance;

    /// The heroes' paddles; a hero not in play has its paddle made inactive.
    ObjectHandle Hulk;
    ObjectHandle Thor;
    ObjectHandle Captain;
    ObjectHandle Iron;

    /// Goals a team needs to win.
    static constexpr float kWinningScore = 10;
    /// How long a goal banner stays up, seconds.
    static constexpr double kBannerSeconds = 1.5;

    /// Serves a new ball from `BallPrefab` at this object's position, unless the match is over.
    /// The ball is not remembered: it serves itself after its delay.
    void InstantiateMe();
    /// Start the goal banners' timed sequences on this object, so they outlive the ball.
    void TempThorHulk();
    void TempIronCaptain();
    /// The result panel's buttons: load "MainMenu" or "Galaxian" by name, then click. No
    /// preference key changes, so a replay plays the same player count.
    void MainMenuButton();
    void ReplayButton();
    /// Show a team's goal banner for `kBannerSeconds`.
    Sequence CoTempThorHulk();
    Sequence CoTempIronCaptain();

    /// The hero takes part in this match (and its score label is shown).
    bool IsOpen(Hero hero) const { return this->*kHeroMembers[IndexOf(hero)].open; }
    /// `ThorScore`, `CaptainScore`, ... by hero.
    float& ScoreOf(Hero hero) { return this->*kHeroMembers[IndexOf(hero)].score; }
    /// A goal for `team`: 1 more for both of its members.
    void AddGoal(GalaxianTeam team);
    /// Starts the goal banner of `team` (`TempThorHulk` or `TempIronCaptain`).
    void StartGoalBanner(GalaxianTeam team);

  protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

  private:
    void SetUpSides();
    void RefreshScoreLabels();
    void WinTest();
    Sequence ShowBanner(ObjectHandle GalaxianManager::*banner);

    /// In play this match; set by the side set-up only.
    bool OpenThor = false;
    bool OpenHulk = false;
    bool OpenCaptain = false;
    bool OpenIron = false;

    /// Where one hero's named members live, in roster order, so each per-hero rule is written
    /// once; the named fields above stay the storage.
    struct HeroMembers {
        ObjectHandle GalaxianManager::*paddle;
        bool GalaxianManager::*open;
        float GalaxianManager::*score;
        ObjectHandle GalaxianManager::*scoreText;
    };
    static const std::array<HeroMembers, 4> kHeroMembers;

    /// A team's members of the controller, in the order the win test checks them.
    struct TeamMembers {
        GalaxianTeam team;
        /// Whose score the win test reads for the team.
        Hero scoreHolder;
        ObjectHandle GalaxianManager::*winner;
        void (GalaxianManager::*startBanner)();
    };
    static const std::array<TeamMembers, 2> kTeamMembers;
};

}  // namespace sb
