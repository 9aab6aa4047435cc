#include "platform/random.h"

namespace sb {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    increment_ = (seed << 1u) | 1u;
    NextBits();
    state_ += 0x853c49e6748fea9bULL + seed;
    NextBits();
}

std::uint32_t Random::NextBits() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int lowInclusive, int highExclusive) {
    if (highExclusive <= lowInclusive) return lowInclusive;
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(highExclusive) - lowInclusive);
    // Rejection keeps every value equally likely, whatever the span.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t bits = NextBits();
    while (bits >= limit) bits = NextBits();
    return static_cast<int>(lowInclusive + static_cast<std::int64_t>(bits % span));
}

float Random::Range(float low, float high) {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both ends reachable.
    const float unit = static_cast<float>(NextBits() >> 8u) / 16777215.0f;
    return low + (high - low) * unit;
}

Random Random::Fork(std::uint64_t salt) const {
    // SplitMix64's finaliser: nearby states and salts still give far-apart seeds.
    std::uint64_t z = state_ ^ (increment_ << 17u) ^ (salt * 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30u)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27u)) * 0x94d049bb133111ebULL;
    return Random(z ^ (z >> 31u));
}

}  // namespace sb
