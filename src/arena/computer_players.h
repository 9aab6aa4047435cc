#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"
#include "platform/random.h"
#include "settings/hero_roster.h"

namespace sb {

class ButtonCrossScript;

/// The computer heroes of the battle and capture arenas. Each plays a seat nobody sits in
/// through that seat's virtual button alone ("Jump2" ...), which it takes over from the devices
/// (Input::TakeOver): it presses, holds and releases it as a player would, so every rule of the
/// arena applies to it unchanged. It sees what a player sees: the heroes, the enemy, shots and
/// stones in flight, the bricks, the bases, and its own ammunition.
///
/// In battle it turns towards the nearest opponent (a press reverses the spin when that is the
/// shorter way and costs no shot), closes in by holding, fires when aligned and loaded, walks
/// out of the way of shots and stones, and keeps its distance from the enemy. In capture it
/// heads for the nearest base not in its colour. It looks over the scene a few times a second
/// and steers every frame; its choices draw on a branch of the runtime's random source
/// (Random::Fork), so a seeded run replays exactly and seating it moves no draw of the match.
class ComputerPlayers : public Behaviour {
  public:
    /// The arena's controller, filled in with the scene; made before this object.
    Ref<ButtonCrossScript> Arena;
    /// Each seat's corner label, in roster order; a computer seat's says so ("IRON  CPU").
    std::array<ObjectHandle, 4> SeatLabels;

    /// Gives `hero`'s seat to the computer: takes over its button and marks its label. A hero
    /// not in play, or a seat already taken, is left alone.
    void TakeSeat(Hero hero);
    /// Whether the computer plays `hero`.
    bool Drives(Hero hero) const;

    /// Frames between two looks over the scene; the button is still worked every frame.
    static constexpr int kThinkFrames = 4;

  protected:
    /// Takes the seats the stored choice plans (PlannedComputerSeats); it runs after the
    /// controller has seated the heroes, since the scene makes this object after it.
    void OnCreated() override;
    void OnFrame() override;

  private:
    /// What one press is for: wait until the facing is within `tolerance` degrees of
    /// `heading`, then hold for `holdFrames` (1: a tap). `now` presses without waiting (a
    /// reversal of the spin).
    struct Plan {
        bool press = false;
        bool now = false;
        float heading = 0;
        float tolerance = 5;
        int holdFrames = 1;
    };
    struct Seat {
        Hero hero = Hero::Thor;
        Random random;
        Plan plan;
        bool down = false;
        int heldFor = 0;
        int thinkIn = 0;
        /// The hero, enemy (4) or base it is after; -1 for none.
        int target = -1;
        /// Dodging until this frame: a new look keeps the way out it chose.
        std::int64_t dodgeUntil = 0;
    };
    /// Something that moves and hits: a shot of a hero or a stone.
    struct Threat {
        Vec2 at;
        Vec2 velocity;
        /// The hero who fired it; -1 for a stone.
        int owner;
    };
    struct Sighting {
        bool seen = false;
        Vec2 at;
        Vec2 velocity;
    };

    void Look();
    void Think(Seat& seat);
    void ThinkBattle(Seat& seat, Vec2 at);
    void ThinkCapture(Seat& seat, Vec2 at);
    /// A way out of the earliest shot or stone that would hit the hero at `at`; false when
    /// nothing is coming.
    bool Dodge(Seat& seat, Vec2 at);
    /// Turns (and reverses the spin when that is shorter and free) towards `heading`.
    void Steer(Seat& seat, float heading, float tolerance, int holdFrames);
    void Work(Seat& seat);
    void SetButton(Seat& seat, bool down);
    bool ClearShot(Vec2 from, Vec2 to) const;
    bool Inside(Vec2 point, float margin) const;

    std::vector<Seat> seats_;
    // What the last look saw.
    std::array<Sighting, 5> heroes_{};  // roster order, then the enemy
    std::vector<Threat> threats_;
    std::vector<ObjectHandle> bricks_;
    std::vector<ObjectHandle> bases_;
    bool gathered_ = false;
    std::int64_t lastLook_ = -1;
    float halfWidth_ = 0;
    float halfHeight_ = 0;
};

}  // namespace sb
