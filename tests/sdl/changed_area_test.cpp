/*
 * Checks a table of frame pairs against the rectangles ChangedArea says must be redrawn between
 * them. An empty list means that nothing changed, while no value at all means that the whole
 * screen is to be drawn. The rectangles may come in any order.
 */
#include "platform/sdl/changed_area.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sb {
namespace {

// SDL_Rect is a plain C struct without a comparison of its own. Argument-dependent lookup does not
// search this namespace, so std::vector's == would not find this operator; the test compares
// single rectangles instead.
bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(ChangedArea, CoversWhatDiffersAndNothingElse) {
    const DrawnItem back{1, {0, 0, 100, 100}};
    const DrawnItem hero{2, {10, 10, 20, 20}};
    // The number differs from hero's as well as the bounds. Columns 10..30 and 12..32 join into
    // 10..32, hence the expected width of 22.
    const DrawnItem heroMoved{3, {12, 10, 20, 20}};
    const DrawnItem label{4, {70, 70, 20, 10}};
    const DrawnItem shot{5, {60, 20, 4, 4}};
    // Reaches past the top and the right edge of a 100 pixel screen: columns 90..120 and rows
    // -10..20 are cut to 90..100 and 0..20.
    const DrawnItem offScreen{6, {90, -10, 30, 30}};
    using Area = std::optional<std::vector<SDL_Rect>>;
    const struct {
        const char* what;
        std::vector<DrawnItem> before;
        std::vector<DrawnItem> after;
        Area expected;
        // Used for both width and height. The last two cases set 1000 so that their rectangles
        // stay a small part of the screen: the pair side by side fills 20000 of its union's 20400
        // pixels, the corner pair only 8000 of 50625.
        int screen = 100;
    } cases[] = {
        {"the same frame", {hero, label}, {hero, label}, std::vector<SDL_Rect>{}},
        {"a hero steps: where it was and where it is, as one",
         {hero, label},
         {heroMoved, label},
         std::vector<SDL_Rect>{{10, 10, 22, 20}}},
        {"a shot appears between two that stay",
         {hero, label},
         {hero, shot, label},
         std::vector<SDL_Rect>{shot.bounds}},
        {"far apart changes stay apart",
         {hero, label},
         {heroMoved, shot},
         std::vector<SDL_Rect>{{10, 10, 22, 20}, {60, 20, 4, 4}, {70, 70, 20, 10}}},
        // Either one's bounds hold the overlap, the only place the order shows.
        {"two overlapping calls swap their order",
         {hero, heroMoved},
         {heroMoved, hero},
         std::vector<SDL_Rect>{hero.bounds}},
        {"clipped to the screen", {}, {offScreen}, std::vector<SDL_Rect>{{90, 0, 10, 20}}},
        {"most of the screen: draw it all", {back, hero}, {hero}, std::nullopt},
        // A union that mostly covers what neither does would redraw it for nothing.
        {"side by side, as one",
         {},
         {{7, {0, 0, 100, 100}}, {8, {104, 0, 100, 100}}},
         std::vector<SDL_Rect>{{0, 0, 204, 100}},
         1000},
        {"touching at a corner only, apart",
         {},
         {{7, {0, 0, 200, 20}}, {8, {205, 25, 20, 200}}},
         std::vector<SDL_Rect>{{0, 0, 200, 20}, {205, 25, 20, 200}},
         1000},
    };
    for (const auto& c : cases) {
        Area area = ChangedArea(c.before, c.after, c.screen, c.screen);
        ASSERT_EQ(area.has_value(), c.expected.has_value()) << c.what;
        if (!area) continue;
        // Equal counts, with every expected rectangle found, leave no room for an extra one.
        EXPECT_EQ(area->size(), c.expected->size()) << c.what;
        for (const SDL_Rect& rect : *c.expected) {
            bool found = false;
            for (const SDL_Rect& got : *area) found |= got == rect;
            EXPECT_TRUE(found) << c.what << ": " << rect.x << "," << rect.y << " " << rect.w << "x"
                               << rect.h;
        }
    }
}

}  // namespace
}  // namespace sb
