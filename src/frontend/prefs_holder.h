#pragma once

#include "settings/preference_keys.h"

namespace sb {

class PreferenceStore;

/// The stored look of the interface. Class-wide operations only: every scene reads the same
/// setting from the device's preference store.
class PrefsHolder {
  public:
    PrefsHolder() = delete;

    /// The preference key of the look.
    static constexpr const char* DarkMode = keys::kDarkMode;

    /// Stores "DarkMode" = 1 when `on`, else 0, persisted at once.
    static void SaveDarkMode(PreferenceStore& prefs, bool on);
    /// Reads "DarkMode" with default 0: true exactly when it holds 1, so an absent key or a
    /// stray value from a damaged store reads as the light look.
    static bool IsDarkMode(const PreferenceStore& prefs);
};

}  // namespace sb
