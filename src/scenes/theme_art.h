#pragma once

#include <array>

namespace sb {

class Runtime;

/// One background the shop offers: its picture and the name the shop shows.
struct BackgroundInfo {
    const char* sprite;
    const char* title;
};

/// The backgrounds, in shop order; the first is the arenas' own. All are 16:9, quiet enough in
/// the middle for the heroes to stand out.
inline constexpr std::array<BackgroundInfo, 6> kBackgrounds{{
    {"BackgroundCourt", "Court"},
    {"BackgroundMeadow", "Meadow"},
    {"BackgroundSunset", "Sunset"},
    {"BackgroundOcean", "Ocean"},
    {"BackgroundNight", "Night"},
    {"BackgroundCandy", "Candy"},
}};

/// The pictures of the two looks made in code: the backgrounds above, the players' pads for the
/// dark look and a clear picture. Each is drawn once per run; registering again only puts the
/// same pictures back. Call after RegisterArenaArt (the dark pad is made from the light one).
void RegisterThemeArt(Runtime& runtime);

// Picture names registered by RegisterThemeArt.
/// The arenas' rounded pad at half brightness: tinted in a hero's colour it is a deeper shade
/// of it, on which white captions read.
inline constexpr const char* kPadDarkSprite = "ArenaPadDark";
/// Fully transparent: a shade that shows nothing in the light look.
inline constexpr const char* kClearSprite = "Clear";

}  // namespace sb
