#pragma once

#include <cstdint>

namespace sb {

/// The one seeded random source of the game (PCG32): the same seed replays the same match.
class Random {
  public:
    /// Seed 0 is as good as any other; the default seed only matters for tests.
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    /// Restarts the sequence; the draws after two equal seeds are equal.
    void Seed(std::uint64_t seed);

    /// A whole number from `lowInclusive` to `highExclusive - 1`, each equally likely.
    /// An empty range (high <= low) returns `lowInclusive`.
    int Range(int lowInclusive, int highExclusive);

    /// A float from `low` to `high`, both ends included.
    float Range(float low, float high);

    /// 32 uniformly distributed bits.
    std::uint32_t NextBits();

    /// A stream of its own, fixed by this one's state and `salt`, that leaves this one
    /// untouched: a newcomer (a computer hero) draws from it without moving any later draw of
    /// this stream. Different salts give unrelated streams.
    Random Fork(std::uint64_t salt) const;

  private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

}  // namespace sb
