#pragma once

#include <string>

#include "platform/geometry.h"
#include "settings/hero_roster.h"

namespace sb {

class Runtime;

/// Placeholder art and sound of the battle arenas, made in code until the real art arrives.
/// Registering twice replaces the same pictures and clips.
void RegisterArenaArt(Runtime& runtime);

/// The hero's colour (yellow, blue, green, red).
Color HeroColour(Hero hero);

// Picture and clip names registered by RegisterArenaArt.
std::string HeroSprite(Hero hero);
std::string ProjectileSprite(Hero hero);
/// The blast clip of a hero, by the name of its sound slot ("ThorBlast" ...).
std::string BlastClip(Hero hero);
/// A white rounded rectangle: the players' on-screen buttons, tinted in the hero's colour.
inline constexpr const char* kPadSprite = "ArenaPad";
/// A white tile with a darker frame: the capture bases, tinted by their owner's colour.
inline constexpr const char* kBaseSprite = "ArenaBase";
/// A plain white disc: the paddle-and-ball arena's ball.
inline constexpr const char* kDiscSprite = "ArenaDisc";
inline constexpr const char* kThanosBlastClip = "ThanosBlast";
inline constexpr const char* kButtonFxClip = "ButtonFx";

}  // namespace sb
