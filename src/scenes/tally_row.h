#pragma once

#include "platform/runtime.h"

namespace sb {

/// The evening's wins on a result panel, under its winners: a caption over each hero's count
/// in the hero's colour, in one row at `rect` below `parent`. Its TallyBoard goes on `keeper`,
/// an object that stays shown, so the counts are written in the very frame a match ends.
SceneObject& MakeTallyRow(Runtime& runtime, SceneObject& parent, UiRect rect, SceneObject& keeper);

}  // namespace sb
