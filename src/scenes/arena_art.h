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

}  // namespace sb
