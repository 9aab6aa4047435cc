#pragma once

#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// What the Galaxian scene says of the teams, from the match as it was seated: each team's label,
/// goal banner and winner banner name only the heroes whose paddles play, and the result panel
/// shows the final score. It reads the paddles and the controller's scores; no rule reads what it
/// writes.
class GalaxianBoard final : public Behaviour {
  public:
    /// The four paddles, in roster order (Thor, Captain, Hulk, Iron).
    std::array<ObjectHandle, 4> Paddles;
    /// Per team (ThorHulk, then IronCaptain): the label beside the team's corners, the goal
    /// banner's second line and the winner banner.
    std::array<ObjectHandle, 2> TeamNames;
    std::array<ObjectHandle, 2> GoalNames;
    std::array<ObjectHandle, 2> WinBanners;
    /// The heroes' pictures beside the winner banners, in roster order; those whose paddles sit
    /// out are hidden.
    std::array<ObjectHandle, 4> WinPictures;
    /// "10 : 7", ThorHulk's goals first, on the result panel.
    ObjectHandle FinalScore;

    /// "THOR · HULK", or the one who plays when the other sits out.
    std::string TeamText(bool thorHulk) const;

  protected:
    void OnFrame() override;

  private:
    bool named_ = false;
};

}  // namespace sb
