#pragma once

#include <array>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_handle.h"
#include "platform/random.h"
#include "settings/hero_roster.h"

namespace sb {

/// The computer heroes of the paddle-and-ball arena. Each plays a paddle nobody chose through
/// its player's virtual button alone, taken over from the devices (Input::TakeOver): a press
/// turns the paddle round, as for a person, so every rule applies to it unchanged. It watches
/// the ball and the paddles, works out where the ball will cross its paddle's line (bouncing
/// off the field's edges on the way), and turns its paddle to meet it; while the ball goes the
/// other way it waits level with it. Its choices draw on a branch of the runtime's random
/// source (Random::Fork), so a seeded run replays exactly.
class ComputerPaddles : public Behaviour {
  public:
    /// The four paddles, in roster order, filled in with the scene.
    std::array<ObjectHandle, 4> Paddles;
    /// The field's top and bottom edges, whose inner faces the ball bounces off.
    ObjectHandle TopEdge;
    ObjectHandle BottomEdge;
    /// Each seat's corner label, in roster order; a computer seat's says so ("IRON  CPU").
    std::array<ObjectHandle, 4> SeatLabels;

    /// Gives `hero`'s paddle to the computer: takes over its button and marks its label. A
    /// hero not in play, or a seat already taken, is left alone.
    void TakeSeat(Hero hero);
    bool Drives(Hero hero) const;

  protected:
    /// Takes the seats the stored choice plans (PlannedComputerSeats) once the controller has
    /// set up the sides before its first frame (the scene makes this object after it).
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

  private:
    struct Seat {
        Hero hero = Hero::Thor;
        Random random;
        bool down = false;
        /// Frames until the last press shows in the paddle's motion.
        int settling = 0;
        /// Where on its paddle it means to meet the next ball, world units from the middle.
        float contact = 0;
        bool wasComing = false;
    };

    /// Where the ball will cross `x`, after its bounces off the edges; the ball's own height
    /// when it is not on its way there.
    float MeetingPoint(const SceneObject& ball, float x, bool& coming) const;
    void Press(Seat& seat, bool down);

    std::vector<Seat> seats_;
};

}  // namespace sb
