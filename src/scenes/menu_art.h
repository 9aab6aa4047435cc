#pragma once

namespace sb {

class Runtime;

/// Placeholder art and sound of the main menu, made in code until the real art arrives. The
/// pictures are white or neutral and take their colour from the image's tint, so a recolouring
/// theme works on them. Registering twice replaces the same pictures and clips.
void RegisterMenuArt(Runtime& runtime);

// Picture and clip names registered by RegisterMenuArt.
/// A wide rounded button (about 4 : 1), white.
inline constexpr const char* kMenuButtonSprite = "MenuButton";
/// A disc, white: round buttons.
inline constexpr const char* kMenuRoundSprite = "MenuRound";
/// A rounded card (about 3 : 2), white: the panels.
inline constexpr const char* kMenuCardSprite = "MenuCard";
/// Half-transparent black: dims the menu behind an open panel.
inline constexpr const char* kMenuDimSprite = "MenuDim";
/// Fully transparent: a shade that shows nothing (the light look's background shade).
inline constexpr const char* kClearSprite = "Clear";
/// The menu's backdrop, a soft light gradient, and its dark-look counterpart, a deep night blue.
inline constexpr const char* kMenuBackgroundSprite = "MenuBackground";
inline constexpr const char* kMenuBackgroundDarkSprite = "MenuBackgroundDark";
/// White speaker icons for the mute button.
inline constexpr const char* kSoundOnSprite = "MenuSoundOn";
inline constexpr const char* kMutedSprite = "MenuMuted";
/// The click of the menu's buttons.
inline constexpr const char* kMenuClickClip = "ButtonFX";

}  // namespace sb
