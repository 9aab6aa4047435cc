#pragma once

#include "platform/geometry.h"

namespace sb {

/// Stones per volley, each with a colour of its own.
inline constexpr int kStoneColours = 6;
/// The tint of stone `index` (0 to 5) over the light grey stone picture.
Color StoneColour(int index);
/// The enemies' colour, used for their point labels too.
inline constexpr Color kEnemyColour{0.75f, 0.45f, 0.9f, 1};
inline constexpr Color kSmartEnemyColour{1.0f, 0.78f, 0.25f, 1};

}  // namespace sb
