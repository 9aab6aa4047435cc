#pragma once

#include <array>

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "settings/hero_roster.h"

namespace sb {

/// Drives all four paddles of the paddle-and-ball arena at one speed: each paddle slides up or
/// down all the time, and its player's press reverses it. Presses are ignored once the match is
/// won; the paddles keep sliding.
class PalletController : public Behaviour {
  public:
    /// Vertical speed of every paddle, world units per second.
    float PanelSpeed = 2;
    // Working state, public for the dump and the tests; only the presses change it.
    /// True: the paddle moves up. All start moving down.
    bool MoveUpHulk = false;
    bool MoveUpCaptain = false;
    bool MoveUpThor = false;
    bool MoveUpIron = false;
    /// The paddles, filled in with the scene; each carries a kinematic body.
    ObjectHandle Hulk;
    ObjectHandle Captain;
    ObjectHandle Thor;
    ObjectHandle Iron;

    /// The reversing operations, bound to the players' buttons in the scene. Each inverts its
    /// paddle's up flag unless the live controller says the match is over.
    void ButtonPressedHulk();
    void ButtonPressedCaptain();
    void ButtonPressedThor();
    void ButtonPressedIron();

    /// `MoveUpThor`, `MoveUpCaptain`, ... by hero.
    bool& MoveUpOf(Hero hero) { return this->*kHeroMembers[IndexOf(hero)].moveUp; }
    /// The reversing operation of `hero`'s paddle.
    void ButtonPressed(Hero hero);

  protected:
    /// Velocities first (Hulk, Captain, Thor, Iron), then the height band in the same order.
    void OnFixedStep() override;

  private:
    /// Where one hero's named members live, in roster order.
    struct HeroMembers {
        bool PalletController::*moveUp;
        ObjectHandle PalletController::*paddle;
    };
    static const std::array<HeroMembers, 4> kHeroMembers;
    struct StepRow {
        Hero hero;
        /// Diagnostic lines written at every step, moving up and moving down; none for Thor
        /// and Iron.
        const char* movingUpLine;
        const char* movingDownLine;
    };
    /// The heroes in the order of the step.
    static const std::array<StepRow, 4> kStepOrder;
};

}  // namespace sb
