#pragma once

#include <array>
#include <cstdint>

#include "settings/hero_roster.h"

namespace sb {

/// Wins per hero since the game was started, over every arena: each hero named a winner on a
/// result panel counts once, every winner of a tie too. Kept in memory only; a replay and the
/// main menu keep it.
class WinTally {
  public:
    /// One more win for `hero`.
    static void Count(Hero hero) { ++wins_[static_cast<std::size_t>(IndexOf(hero))]; }
    static std::int32_t WinsOf(Hero hero) { return wins_[static_cast<std::size_t>(IndexOf(hero))]; }
    /// Program start: nobody has won yet.
    static void Reset() { wins_ = {}; }

  private:
    static inline std::array<std::int32_t, 4> wins_{};
};

}  // namespace sb
