#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/geometry.h"
#include "platform/object_handle.h"

namespace sb {

/// Who is who, for the first seconds of a match: each hero in play glows where it stands, with
/// its name and key over it and a line to its player's lit corner button, all fading out
/// after `kHoldSeconds`. A replay reloads the scene and shows them again.
///
/// Purely for the eye: it reads the heroes' and buttons' placement and activity, draws no random
/// numbers, makes no bodies and writes nothing a rule reads. Its pieces are children of its own
/// object.
class WhosWho final : public Behaviour {
  public:
    struct Seat {
        /// The hero's object (a hero, a paddle); no mark while it is hidden.
        ObjectHandle hero;
        /// The player's on-screen button, a UI object; no mark while it is hidden (the seat is
        /// not in play).
        ObjectHandle button;
        /// "THOR  Q": the name and the key, as the corner label reads.
        std::string label;
        Color colour{1, 1, 1, 1};
        /// The corner label itself, when it may change once the scene is built (a computer
        /// seat's reads "IRON  CPU"): its text when the mark is made stands instead of `label`.
        ObjectHandle cornerLabel;
    };
    std::vector<Seat> Seats;
    /// The tinted glow picture under each hero.
    std::string Glow;
    /// How far the name stands from the hero's centre, world units, on the side towards the
    /// middle of the screen: under a hero in the top half, over one in the bottom half, clear of
    /// the corners' labels. Where that name would lie over another one, it stands a line
    /// further out, or failing that on the other side (see Place).
    float LabelDistance = 1.05f;
    /// Instead, the name stands on the side of the player's button (over the hero for a button
    /// at the top): for heroes side by side, such as a team's two paddles.
    bool LabelTowardsButton = false;
    /// Names also keep clear of the players' corners (buttons and what stands beside them), for
    /// a layout whose names may reach them, such as Galaxian's turned upright.
    bool ClearOfCorners = false;

    /// Seconds the marks stay at full strength, then seconds they take to fade away.
    static constexpr float kHoldSeconds = 3;
    static constexpr float kFadeSeconds = 1.5f;

  protected:
    void OnAfterFrame() override;

  private:
    struct Mark {
        ObjectHandle glow;
        ObjectHandle tag;
        ObjectHandle line;
        /// Which of the places tried for the name it stands at; kept while it stays free, so a
        /// name does not hop from side to side as the heroes move.
        int spot = 0;
    };
    /// Places `seat`'s mark for this frame; its name clear of its hero and of the rectangles in
    /// `taken` (the players' corners and the names placed before it this frame), to which it
    /// adds its own.
    void Place(const Seat& seat, Mark& mark, float strength, std::vector<Rect>& taken);

    std::vector<Mark> marks_;
    /// What this frame's names must keep clear of (see Place); kept with its room between frames.
    std::vector<Rect> taken_;
    float age_ = 0;
    bool gone_ = false;
};

}  // namespace sb
