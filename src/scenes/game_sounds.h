#pragma once

#include <string>
#include <vector>

#include "platform/sound_library.h"
#include "settings/hero_roster.h"

namespace sb {

class Runtime;

/// Synthesizes every clip of the game into the runtime's clip library under the names below
/// (about 60 ms for all of them). A sound source of a holder's slot plays the clip named for
/// that slot. Registering again replaces the same clips.
void RegisterGameSounds(Runtime& runtime);

namespace sound {

// The arenas' holder `SoundManager` (its unused twin `SoundManagerSmartSpider` has the same
// slots and takes the same clips).
/// The blast of a hero's projectile, by its slot name ("ThorBlast" ...).
std::string Blast(Hero hero);
inline constexpr const char* kThanosBlast = "ThanosBlast";
/// A result-panel button of the arenas, and a base changing colour.
inline constexpr const char* kArenaButton = "ButtonFx";

/// The main menu's `MenuSoundManager`: every menu button's click.
inline constexpr const char* kMenuClick = "MenuButtonFX";

// The paddle-and-ball arena's `SoundManagerGalaxian`.
inline constexpr const char* kGalaxianButton = "GalaxianButtonSound";
inline constexpr const char* kPaddle = "PalletSound";
inline constexpr const char* kGoal = "TempWinSound";
/// The two win sounds start together: a fanfare and a shimmer in the same key.
inline constexpr const char* kWin = "WinSound";
inline constexpr const char* kWin2 = "WinSound2";

/// The spare holder `SoundmanagerMP3`'s one slot.
inline constexpr const char* kShoot = "ShootFx";

/// Every clip name, in the order above.
std::vector<std::string> AllClips();

/// The clip registered under `name`, made afresh; empty for an unknown name.
SoundClip Make(const std::string& name);

}  // namespace sound

}  // namespace sb
