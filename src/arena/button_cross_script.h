#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "platform/scene_template.h"
#include "settings/hero_roster.h"

namespace sb {

/// The battle and capture arenas' controller: seats the heroes for the stored mode, reads the
/// four player buttons to walk, reverse and fire, refills ammunition, takes knocked-out heroes
/// away for 3 seconds, runs the clock and fills in the result panel.
///
/// Every frame, in this order: respawn bounds, clock, the end at 1 second, live point labels,
/// the respawn check, the recharge (Thor, Hulk, Iron, Captain), then the input. The order
/// matters: a fire permission is decided by the recharge and used by the input of one frame.
class ButtonCrossScript : public Behaviour {
  public:
    // Scene references and tuning, filled in with the scene.
    /// Set in the capture arena: the clock runs 50 s and bases decide the result.
    bool CaptureLevel = false;
    ObjectHandle HomeButton;
    ObjectHandle Thor;
    ObjectHandle Captain;
    ObjectHandle Hulk;
    ObjectHandle Iron;
    /// The enemy and his two point labels; authored hidden, shown when the mode brings him in.
    ObjectHandle Thanos;
    ObjectHandle ThanosPointText;
    ObjectHandle ThanosPointText2;
    /// The smart enemy, authored hidden like `Thanos`; its two labels are those of its
    /// `ThanosScriptSmart`.
    ObjectHandle SmartThanos;
    /// The obstacles and their scenery, shown and hidden as one object each.
    ObjectHandle Brick;
    ObjectHandle BGnew;
    Template BulletThor;
    Template BulletCaptain;
    Template BulletHulk;
    Template BulletIron;
    /// Walking speed, world units per second.
    float MoveSpeed = 2;
    /// Projectile speed, world units per second.
    float BulletSpeed = 5;
    ObjectHandle ThorLeftBulletText;
    ObjectHandle CaptainLeftBulletText;
    ObjectHandle HulkLeftBulletText;
    ObjectHandle IronLeftBulletText;
    ObjectHandle CountDownText;
    ObjectHandle ThorPointText;
    ObjectHandle CaptainPointText;
    ObjectHandle HulkPointText;
    ObjectHandle IronPointText;
    ObjectHandle OverPanel;
    ObjectHandle WinnerThor;
    ObjectHandle WinnerCaptain;
    ObjectHandle WinnerHulk;
    ObjectHandle WinnerIron;
    ObjectHandle ThanosWinsText;
    ObjectHandle ThorText;
    ObjectHandle CaptainText;
    ObjectHandle HulkText;
    ObjectHandle IronText;
    /// Each player's on-screen button; the roster set-up hides those of heroes not in play, so
    /// the buttons shown are exactly the seats of this match.
    ObjectHandle ThorButton;
    ObjectHandle CaptainButton;
    ObjectHandle HulkButton;
    ObjectHandle IronButton;
    /// Each hero's row of the result panel (its picture, name and result label); the roster
    /// set-up hides those of heroes not in play, as it does their buttons.
    ObjectHandle ThorRow;
    ObjectHandle CaptainRow;
    ObjectHandle HulkRow;
    ObjectHandle IronRow;

    // Working state. Only the controller writes it; it is public for the dump and the tests.
    /// In play this match: set by the roster set-up only, never cleared.
    bool OpenThor = false;
    bool OpenCaptain = false;
    bool OpenHulk = false;
    bool OpenIron = false;
    /// Ammunition capacity; a meter refilling one unit per second up to it.
    float ThorBullet = 5;
    float CaptainBullet = 5;
    float HulkBullet = 5;
    float IronBullet = 5;
    /// Current ammunition; fractional.
    float CurrentThorBullet = 0;
    float CurrentCaptainBullet = 0;
    float CurrentHulkBullet = 0;
    float CurrentIronBullet = 0;
    /// Fire permission: the last recharge left the meter above 1.
    bool CanThorFire = false;
    bool CanCaptainFire = false;
    bool CanHulkFire = false;
    bool CanIronFire = false;
    /// Seconds left on the clock.
    float CurrentTime = 0;
    /// Set when the clock ran out; the controller does nothing more from the next frame on.
    bool IsGameOver = false;
    /// Half width and half height of the respawn area around the origin, world units.
    float XBound = 0;
    float YBound = 0;

    // Class-wide state, shared with the projectiles and the result panel's actions.
    static inline std::int32_t ThorPoint = 0;
    static inline std::int32_t IronPoint = 0;
    static inline std::int32_t HulkPoint = 0;
    static inline std::int32_t CaptainPoint = 0;
    /// Hit and waiting for its respawn; set by hits, cleared by the respawn sequence.
    static inline bool ThorDied = false;
    static inline bool CaptainDied = false;
    static inline bool HulkDied = false;
    static inline bool IronDied = false;

    /// `ThorPoint`, `CaptainPoint`, ... by hero.
    static std::int32_t& PointOf(Hero hero);
    /// `ThorDied`, `CaptainDied`, ... by hero.
    static bool& DiedOf(Hero hero);

    // Tuning that the scenes do not change.
    static constexpr float kBattleSeconds = 100;
    static constexpr float kCaptureSeconds = 50;
    /// The match ends when the clock reaches this, seconds.
    static constexpr float kEndSeconds = 1;
    static constexpr float kRespawnSeconds = 3;
    /// The respawn area is the visible world inset by this on every side, world units.
    static constexpr float kRespawnInset = 2;

    /// Recharge steps: refill the meter by the frame time and decide the fire permission.
    void Thorify();
    void Hulkify();
    void Ironify();
    void Captainify();
    /// Fire operations: one projectile from the hero along its facing (nothing while dead).
    void FireThor();
    void FireCaptain();
    void FireHulk();
    void FireIron();
    /// Takes every newly knocked-out hero away and starts its one respawn sequence.
    void DeadChecker();
    /// Respawn sequences, started by the names "ThorActivity" ...: place the hidden hero at
    /// random inside the respawn area, then show it again 3 seconds later.
    Sequence ThorActivity();
    Sequence CaptainActivity();
    Sequence HulkActivity();
    Sequence IronActivity();

    /// Whether an enemy, plain or smart, was brought into this match by the roster set-up;
    /// only then can the enemy win.
    bool EnemyInPlay() const { return enemyInPlay_; }

    /// Everything the controller keeps for one hero, by reference.
    struct HeroSeat {
        ObjectHandle& object;
        bool& open;
        float& capacity;
        float& current;
        bool& canFire;
        ObjectHandle& ammunitionLabel;
        ObjectHandle& pointLabel;
        ObjectHandle& resultLabel;
        ObjectHandle& winner;
        ObjectHandle& button;
        ObjectHandle& row;
        Template& bullet;
        void (ButtonCrossScript::*fire)();
        Sequence (ButtonCrossScript::*respawn)();
    };
    HeroSeat SeatOf(Hero hero);

    /// Where one hero's named members live, so every per-hero rule is written once and run
    /// over the roster; the named fields above stay the storage.
    struct HeroMembers {
        ObjectHandle ButtonCrossScript::*object;
        bool ButtonCrossScript::*open;
        float ButtonCrossScript::*capacity;
        float ButtonCrossScript::*current;
        bool ButtonCrossScript::*canFire;
        ObjectHandle ButtonCrossScript::*ammunitionLabel;
        ObjectHandle ButtonCrossScript::*pointLabel;
        ObjectHandle ButtonCrossScript::*resultLabel;
        ObjectHandle ButtonCrossScript::*winner;
        ObjectHandle ButtonCrossScript::*button;
        ObjectHandle ButtonCrossScript::*row;
        Template ButtonCrossScript::*bullet;
        void (ButtonCrossScript::*fire)();
        Sequence (ButtonCrossScript::*respawn)();
        std::int32_t* point;
        bool* died;
    };
    /// In roster order (Thor, Captain, Hulk, Iron); defined below the class.
    static const std::array<HeroMembers, 4> kHeroMembers;

    /// "YELLOW          : " ...: the fixed start of a hero's battle result label.
    static std::string BattleLabel(Hero hero);
    /// The same for the capture arena, with wider spacing.
    static std::string CaptureLabel(Hero hero);

  protected:
    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

  private:
    void TakeSeats(std::span<const Hero> chosen, bool showChosen);
    void DrawOne(bool showChosen);
    void DrawTwo();
    void DrawThree();
    void SeatAll();
    void BringInEnemy();
    void BringInSmartEnemy();
    void ShowObstacles(bool shown);

    void RefreshPointLabels();
    void Recharge(Hero hero);
    void Fire(Hero hero);
    Sequence Respawn(Hero hero);
    void InputStep();

    void EndMatch();
    void EndCapture();
    void EndBattle();
    /// The best score among the heroes in play; 0 when nobody plays.
    std::int32_t BestInPlay(const std::array<std::int32_t, 4>& scores);

    bool enemyInPlay_ = false;
    /// A respawn sequence is running for the hero (one per death).
    std::array<bool, 4> respawning_{};
};

inline const std::array<ButtonCrossScript::HeroMembers, 4> ButtonCrossScript::kHeroMembers{{
    {&ButtonCrossScript::Thor, &ButtonCrossScript::OpenThor, &ButtonCrossScript::ThorBullet,
     &ButtonCrossScript::CurrentThorBullet, &ButtonCrossScript::CanThorFire,
     &ButtonCrossScript::ThorLeftBulletText, &ButtonCrossScript::ThorPointText,
     &ButtonCrossScript::ThorText, &ButtonCrossScript::WinnerThor, &ButtonCrossScript::ThorButton,
     &ButtonCrossScript::ThorRow, &ButtonCrossScript::BulletThor, &ButtonCrossScript::FireThor,
     &ButtonCrossScript::ThorActivity, &ButtonCrossScript::ThorPoint, &ButtonCrossScript::ThorDied},
    {&ButtonCrossScript::Captain, &ButtonCrossScript::OpenCaptain,
     &ButtonCrossScript::CaptainBullet, &ButtonCrossScript::CurrentCaptainBullet,
     &ButtonCrossScript::CanCaptainFire, &ButtonCrossScript::CaptainLeftBulletText,
     &ButtonCrossScript::CaptainPointText, &ButtonCrossScript::CaptainText,
     &ButtonCrossScript::WinnerCaptain, &ButtonCrossScript::CaptainButton,
     &ButtonCrossScript::CaptainRow, &ButtonCrossScript::BulletCaptain,
     &ButtonCrossScript::FireCaptain, &ButtonCrossScript::CaptainActivity,
     &ButtonCrossScript::CaptainPoint, &ButtonCrossScript::CaptainDied},
    {&ButtonCrossScript::Hulk, &ButtonCrossScript::OpenHulk, &ButtonCrossScript::HulkBullet,
     &ButtonCrossScript::CurrentHulkBullet, &ButtonCrossScript::CanHulkFire,
     &ButtonCrossScript::HulkLeftBulletText, &ButtonCrossScript::HulkPointText,
     &ButtonCrossScript::HulkText, &ButtonCrossScript::WinnerHulk, &ButtonCrossScript::HulkButton,
     &ButtonCrossScript::HulkRow, &ButtonCrossScript::BulletHulk, &ButtonCrossScript::FireHulk,
     &ButtonCrossScript::HulkActivity, &ButtonCrossScript::HulkPoint, &ButtonCrossScript::HulkDied},
    {&ButtonCrossScript::Iron, &ButtonCrossScript::OpenIron, &ButtonCrossScript::IronBullet,
     &ButtonCrossScript::CurrentIronBullet, &ButtonCrossScript::CanIronFire,
     &ButtonCrossScript::IronLeftBulletText, &ButtonCrossScript::IronPointText,
     &ButtonCrossScript::IronText, &ButtonCrossScript::WinnerIron, &ButtonCrossScript::IronButton,
     &ButtonCrossScript::IronRow, &ButtonCrossScript::BulletIron, &ButtonCrossScript::FireIron,
     &ButtonCrossScript::IronActivity, &ButtonCrossScript::IronPoint, &ButtonCrossScript::IronDied},
}};

}  // namespace sb
