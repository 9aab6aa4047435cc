#include "platform/sdl/changed_area.h"

#include <algorithm>

namespace sb {

namespace {

// Beyond this many calls to match against each other, comparing costs more than it saves.
constexpr std::size_t kMaxComparisons = 256 * 256;
// Rectangles this close are merged, when their union covers little that neither does: one
// larger redraw beats many small ones over the same calls, but two far corners of a union are
// pixels drawn for nothing, and everything under them with them.
constexpr int kMergeMargin = 8;
constexpr long long kMergeWaste = 64 * 64;
// More than this share of the screen changed: redraw it whole.
constexpr double kMaxShare = 0.5;

long long Area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

bool Mergeable(const SDL_Rect& a, const SDL_Rect& b) {
    const bool near = a.x - kMergeMargin < b.x + b.w && b.x - kMergeMargin < a.x + a.w &&
                      a.y - kMergeMargin < b.y + b.h && b.y - kMergeMargin < a.y + a.h;
    if (!near) return false;
    SDL_Rect both{};
    SDL_Rect common{};
    SDL_UnionRect(&a, &b, &both);
    const long long overlap = SDL_IntersectRect(&a, &b, &common) ? Area(common) : 0;
    // What the union adds beyond the two; an overlap would be drawn twice when they stay apart.
    return Area(both) - (Area(a) + Area(b) - overlap) <= kMergeWaste + overlap;
}

/// Adds `rect` (clipped to the screen), merging it with every rectangle it comes near where
/// that wastes little.
void Include(std::vector<SDL_Rect>& area, SDL_Rect rect, const SDL_Rect& screen) {
    if (!SDL_IntersectRect(&rect, &screen, &rect)) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = area.begin(); it != area.end(); ++it) {
            if (!Mergeable(*it, rect)) continue;
            SDL_UnionRect(&rect, &*it, &rect);
            area.erase(it);
            merged = true;
            break;
        }
    }
    area.push_back(rect);
}

}  // namespace

std::optional<std::vector<SDL_Rect>> ChangedArea(const std::vector<DrawnItem>& before,
                                                 const std::vector<DrawnItem>& after,
                                                 int screenWidth, int screenHeight) {
    std::vector<SDL_Rect> area;
    std::vector<std::uint16_t> scratch;
    if (!ChangedArea(before, after, screenWidth, screenHeight, area, scratch)) return std::nullopt;
    return area;
}

bool ChangedArea(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after,
                 int screenWidth, int screenHeight, std::vector<SDL_Rect>& area,
                 std::vector<std::uint16_t>& scratch) {
    area.clear();
    // Most frames change a few calls in the middle: the common ends need no table.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].hash == after[head].hash)
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail].hash == after[after.size() - 1 - tail].hash)
        ++tail;
    const std::size_t n = before.size() - head - tail;
    const std::size_t m = after.size() - head - tail;
    if (n * m > kMaxComparisons) return false;

    // The longest run of calls both frames make in the same order; the rest changed.
    std::vector<std::uint16_t>& common = scratch;
    common.assign((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& {
        return common[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = before[head + i].hash == after[head + j].hash
                           ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                           : std::max(at(i + 1, j), at(i, j + 1));
    const SDL_Rect screen{0, 0, screenWidth, screenHeight};
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && before[head + i].hash == after[head + j].hash) {
            ++i;
            ++j;
        } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
            Include(area, before[head + i++].bounds, screen);
        } else {
            Include(area, after[head + j++].bounds, screen);
        }
    }
    double changed = 0;
    for (const SDL_Rect& rect : area) changed += static_cast<double>(rect.w) * rect.h;
    return changed <= kMaxShare * screenWidth * screenHeight;
}

}  // namespace sb
