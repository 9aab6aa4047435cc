#pragma once

namespace sb {

class Runtime;

/// The pictures the two looks need beyond the game's art: the players' pads for the dark look
/// and a clear picture. Each is made once per run; registering again only puts the same
/// pictures back. Call after RegisterArenaArt (the dark pad is made from the light one).
void RegisterThemeArt(Runtime& runtime);

// Picture names registered by RegisterThemeArt.
/// The arenas' rounded pad at half brightness: tinted in a hero's colour it is a deeper shade
/// of it, on which white captions read.
inline constexpr const char* kPadDarkSprite = "ArenaPadDark";
/// Fully transparent: a shade that shows nothing in the light look.
inline constexpr const char* kClearSprite = "Clear";

}  // namespace sb
