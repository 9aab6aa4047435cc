#pragma once

#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/object_handle.h"

namespace sb {

/// What the Galaxian scene says of the teams, from the match as it was seated: each team's label,
/// goal banner and winner banner name only the heroes whose paddles play, each name in its own
/// hero's colour, and the result panel shows the final score. It reads the paddles and the
/// controller's scores; no rule reads what it writes.
class GalaxianBoard final : public Behaviour {
  public:
    /// A team's names on one line: the first hero's label ends short of the line's middle, the
    /// second's starts past it, the dot stands between them. A hero who sits out leaves his
    /// label empty, and the other's name then takes the whole line, centred.
    struct NameLine {
        ObjectHandle first;
        ObjectHandle dot;
        ObjectHandle second;
    };

    /// The four paddles, in roster order (Thor, Captain, Hulk, Iron).
    std::array<ObjectHandle, 4> Paddles;
    /// Per team (ThorHulk, then IronCaptain), its heroes in roster order: the label beside the
    /// team's corners, the goal banner's names and the winner banner's.
    std::array<NameLine, 2> TeamNames;
    std::array<NameLine, 2> GoalNames;
    std::array<NameLine, 2> WinNames;
    /// Per team, the word under the winner banner's names: "WIN", or "WINS" for one hero.
    std::array<ObjectHandle, 2> WinWords;
    /// The heroes' pictures beside the winner banners, in roster order; those whose paddles sit
    /// out are hidden.
    std::array<ObjectHandle, 4> WinPictures;
    /// "10 : 7", ThorHulk's goals first, on the result panel.
    ObjectHandle FinalScore;

  protected:
    void OnFrame() override;

  private:
    bool Plays(int hero) const;
    void Name(const NameLine& line, bool thorHulk) const;

    bool named_ = false;
};

}  // namespace sb
