#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace sb {

/// One draw call as far as the picture goes: what it draws, and every pixel it may touch.
struct DrawnItem {
    /// Equal for calls that draw exactly the same thing.
    std::uint64_t hash = 0;
    SDL_Rect bounds{};
};

/// Where two frames drawn from `before` and `after` (in order, over the same background) may
/// differ: the bounds of every call that is not in both in the same order, merged where they
/// touch and their union covers little else. A pixel outside them is covered by the same calls
/// in the same order in both frames.
/// Empty when nothing differs; nullopt when most of the screen changed, or the lists are too
/// long to compare, so drawing everything again costs no more.
std::optional<std::vector<SDL_Rect>> ChangedArea(const std::vector<DrawnItem>& before,
                                                 const std::vector<DrawnItem>& after,
                                                 int screenWidth, int screenHeight);

/// The same into `area`, false instead of nullopt; `scratch` is working room. Both keep their
/// capacity, so a caller that keeps them finds the changed area without allocating.
bool ChangedArea(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after,
                 int screenWidth, int screenHeight, std::vector<SDL_Rect>& area,
                 std::vector<std::uint16_t>& scratch);

}  // namespace sb
