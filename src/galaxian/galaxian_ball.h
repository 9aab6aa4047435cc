#pragma once

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"
#include "settings/hero_roster.h"

namespace sb {

/// What both balls of the paddle-and-ball arena do: wait 2 seconds where they were served, leave
/// at 45 degrees towards one of the four diagonals, and score when they enter a goal wall: the
/// right wall for ThorHulk, the left one for IronCaptain. A scoring ball removes itself and has
/// the live controller serve the next one and show the goal banner.
class GalaxianBall : public Behaviour {
  public:
    /// The object whose body this moves: its own, taken when it is created.
    ObjectHandle MyBody;

    /// Seconds a new ball waits before it serves itself.
    static constexpr float kServeDelay = 2;

    /// The serve, called through the delayed call "Movement": velocity (±F, ±F), one of the four
    /// diagonals with equal chance, F being `ServeForce`.
    void Movement();

  protected:
    /// `aimed`: the aimed ball's goal rules (diagnostic lines, winning sounds, lost-ball zone).
    explicit GalaxianBall(bool aimed);

    /// Each component of the serve velocity, world units per second.
    virtual float ServeForce() const = 0;

    void OnCreated() override;
    void OnBeforeFirstFrame() override;
    void OnTriggerContact(const Contact& contact) override;

  private:
    void Goal(const char* wallTag, GalaxianTeam team);

    bool aimed_;
};

/// The basic ball: every bounce, off the paddles too, is the physics engine's own, and every
/// goal plays the goal sound.
class BallScript final : public GalaxianBall {
  public:
    BallScript() : GalaxianBall(false) {}

    /// Each component of the serve velocity, world units per second.
    float BallForce = 3;

  protected:
    float ServeForce() const override { return BallForce; }
};

/// The aimed ball: off a paddle it leaves at an angle set by where it struck (the centre sends
/// it straight back, the ends off at about 27 degrees), 0.4 × 1.4 faster at every paddle hit.
/// The goal that wins the match plays the winning sounds instead of the goal sound, and the
/// lost-ball zone replaces it without a goal.
class BallMiirorScript final : public GalaxianBall {
  public:
    BallMiirorScript() : GalaxianBall(true) {}

    /// Each component of the serve velocity, world units per second; grows by 0.4 at every paddle
    /// hit of this ball (a new ball starts again from the template's value).
    float speed = 30;

    /// Where the ball struck, from +0.5 level with the paddle's top edge through 0 at its centre
    /// to -0.5 at its bottom edge (beyond when the ball's centre is past an edge). Only the y
    /// components are used; `racketPos` is the paddle's centre, `racketHeight` its height.
    static float HitFactor(Vec2 ballPos, Vec2 racketPos, float racketHeight);

    /// Speed gained at every paddle hit, before the factor.
    static constexpr float kSpeedStep = 0.4f;
    /// The factor on the speed of a ball leaving a paddle.
    static constexpr float kReturnFactor = 1.4f;

  protected:
    float ServeForce() const override { return speed; }
    void OnCollisionContact(const Contact& contact) override;
};

}  // namespace sb
