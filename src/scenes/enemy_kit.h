#pragma once

#include "platform/object_handle.h"

namespace sb {

class Runtime;

/// What the arena controller shows when it brings an enemy in.
struct EnemyObjects {
    ObjectHandle enemy;
    ObjectHandle pointText;
    ObjectHandle pointText2;
};

// Authoring of the battle arena's enemies and obstacles, for any arena scene. Each function
// makes its objects hidden, as the controller expects to find them, drawn with the game's
// pictures (see RegisterGameArt); call them before the controller is created.

/// "Thanos" with `ThanosMovement`: six shoot points around him (they turn with him), six stone
/// templates, the turn-marker template and his labels "ThanosPointText", "ThanosPointText2".
EnemyObjects MakeThanos(Runtime& runtime);

/// "SmartThanos" with `ThanosScriptSmart` and the same kit; his labels are
/// "SmartThanosPointText" and "SmartThanosPointText2".
EnemyObjects MakeSmartThanos(Runtime& runtime);

/// "Brick": the obstacle set, bricks with `BrickScript` and two turning barriers with
/// `BarrierScript` as its children. Bricks and barriers carry the tag "Brick", so hero
/// projectiles stop at both; only the bricks remove stones. Laid out for the visible world as it
/// is now: on a narrow screen the whole set is drawn smaller, so it stays on screen.
ObjectHandle MakeObstacles(Runtime& runtime);

/// "BGnew": the floor shown with the obstacles, under everything else.
ObjectHandle MakeObstacleScenery(Runtime& runtime);

}  // namespace sb
