#include "scenes/arena_art.h"

#include <array>

#include "scenes/game_art.h"

namespace sb {

Color HeroColour(Hero hero) {
    // Yellow, blue, green, red, in roster order.
    static constexpr std::array<Color, 4> kColours{{
        {1.0f, 0.84f, 0.1f, 1},
        {0.2f, 0.45f, 1.0f, 1},
        {0.2f, 0.78f, 0.3f, 1},
        {0.9f, 0.2f, 0.2f, 1},
    }};
    return kColours[IndexOf(hero)];
}

std::string HeroSprite(Hero hero) {
    return art::Hero(hero);
}

}  // namespace sb
