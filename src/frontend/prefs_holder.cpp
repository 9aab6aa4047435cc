/*
 * Maps the look to one integer preference through the store passed in, keeping no copy of its own.
 */
#include "frontend/prefs_holder.h"

#include "platform/preference_store.h"

namespace sb {

void PrefsHolder::SaveDarkMode(PreferenceStore& prefs, bool on) {
    prefs.SetInt(DarkMode, on ? 1 : 0);
}

bool PrefsHolder::IsDarkMode(const PreferenceStore& prefs) {
    return prefs.GetInt(DarkMode, 0) == 1;
}

}  // namespace sb
