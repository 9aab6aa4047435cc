#pragma once

#include <nlohmann/json.hpp>

namespace sb {

class Runtime;

/// Puts the front end's single instances (the back-key object, the menu's loader, the shop and
/// the holder of the chosen background) back to their program-start value.
void ResetFrontendState();

/// Adds the front end's state to `state`, one entry per class under the classes' and fields'
/// own names: the live mute switch's `IsMuted`, the menu loader's `slider` value (null while
/// the scene has none), the stored look as `PrefsHolder` reads it (`DarkMode`), and the live
/// background holder's `SelectedSprite` (null without a holder or before a choice).
void ReportFrontendState(Runtime& runtime, nlohmann::ordered_json& state);

}  // namespace sb
