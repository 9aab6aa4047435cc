#pragma once

#include <string>

#include "platform/geometry.h"
#include "settings/hero_roster.h"

namespace sb {

class Runtime;

/// The hero's colour (yellow, blue, green, red): labels, bursts, result banners.
Color HeroColour(Hero hero);

/// The hero's standing picture (see art::Hero).
std::string HeroSprite(Hero hero);

/// Registers the one picture still made in code: the plain white rounded rectangle that the
/// main menu tints for its colour swatches. Registering again replaces it.
void RegisterArenaArt(Runtime& runtime);
/// A white rounded rectangle, tinted by whoever shows it.
inline constexpr const char* kPadSprite = "ArenaPad";

}  // namespace sb
