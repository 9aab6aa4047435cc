#pragma once

#include <string>

#include "platform/geometry.h"

namespace sb {

class Runtime;

/// Placeholder art of the enemies, their stones and markers, and the obstacles, made in code.
/// Both enemies face where the pale wedge points; the smart one wears a gold ring so players
/// tell them apart. Registering again once they are there does nothing.
void RegisterEnemyArt(Runtime& runtime);

/// Stones per volley, each with a colour of its own.
inline constexpr int kStoneColours = 6;
/// The colour of stone `index` (0 to 5).
Color StoneColour(int index);
/// The enemies' colour, used for their point labels too.
inline constexpr Color kEnemyColour{0.75f, 0.45f, 0.9f, 1};
inline constexpr Color kSmartEnemyColour{1.0f, 0.78f, 0.25f, 1};

// Picture names registered by RegisterEnemyArt.
std::string StoneSprite(int index);
inline constexpr const char* kPlainEnemySprite = "EnemyThanos";
inline constexpr const char* kSmartEnemySprite = "EnemySmartThanos";
inline constexpr const char* kMarkerSprite = "EnemyMarker";
inline constexpr const char* kObstacleBrickSprite = "ObstacleBrick";
inline constexpr const char* kBarrierSprite = "ObstacleBarrier";
inline constexpr const char* kObstacleScenerySprite = "ObstacleScenery";

}  // namespace sb
