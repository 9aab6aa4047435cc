/*
 * Flips a stored preference and shows it on a set of labels. The preference is the only state: no
 * copy is kept here, so each display reads it again.
 */
#include "frontend/computer_seats_toggle.h"

#include "platform/handle_edits.h"
#include "platform/runtime.h"
#include "settings/computer_seats.h"
#include "settings/match_preferences.h"
#include "settings/preference_keys.h"
#include "sounds/menu_sound_manager.h"

namespace sb {

bool ComputerSeatsToggle::IsOn() const {
    return ComputerSeatsOn(MatchPreferences(Game().Prefs()));
}

void ComputerSeatsToggle::OnCreated() {
    ShowState();
}

void ComputerSeatsToggle::Toggle() {
    if (MenuSoundManager* sounds = MenuSoundManager::instance.Get()) sounds->ButtonSOund();
    // IsOn still reads the old value here, so on stores 0; ShowState must come after the write.
    MatchPreferences(Game().Prefs()).Write(keys::kComputerSeats, IsOn() ? 0 : 1);
    ShowState();
}

void ComputerSeatsToggle::ShowState() {
    const bool on = IsOn();
    for (const Wording& wording : Wordings) SetText(wording.label, on ? wording.on : wording.off);
}

}  // namespace sb
