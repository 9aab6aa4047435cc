#include "scenes/enemy_art.h"

#include <algorithm>
#include <array>

namespace sb {

Color StoneColour(int index) {
    // Purple, blue, red, orange, green, yellow: apart from each other, and from the heroes'
    // shots by their shape.
    static constexpr std::array<Color, kStoneColours> kColours{{
        {0.72f, 0.3f, 1.0f, 1},
        {0.25f, 0.6f, 1.0f, 1},
        {1.0f, 0.25f, 0.3f, 1},
        {1.0f, 0.55f, 0.1f, 1},
        {0.3f, 0.95f, 0.4f, 1},
        {1.0f, 0.92f, 0.2f, 1},
    }};
    return kColours[static_cast<std::size_t>(std::clamp(index, 0, kStoneColours - 1))];
}

}  // namespace sb
