/*
 * Passes each read, write and delete straight to the preference store and keeps no copy, so a mode
 * is whatever the store holds at that moment.
 */
#include "settings/match_preferences.h"

#include "platform/preference_store.h"
#include "settings/mode_actions.h"

namespace sb {

std::int32_t MatchPreferences::Read(const char* key) const {
    return store_.GetInt(key);
}

std::int32_t MatchPreferences::Read(const char* key, std::int32_t fallback) const {
    return store_.GetInt(key, fallback);
}

void MatchPreferences::Write(const char* key, std::int32_t value) {
    store_.SetInt(key, value);
}

void MatchPreferences::Delete(const char* key) {
    store_.DeleteKey(key);
}

void MatchPreferences::Apply(const ModeAction& action) {
    // Deleting comes first because an action writes only its own keys: after TwoPlayerHardCore,
    // TwoPlayerCapture writes just HowManyPlayer = 2, and the old HardCore = 1 would otherwise
    // survive.
    for (const char* key : keys::kModeKeys) Delete(key);
    // The bound is writeCount, not the array size: a one-key action leaves the second entry with a
    // null key.
    for (int i = 0; i < action.writeCount; ++i) Write(action.writes[i].key, action.writes[i].value);
}

void MatchPreferences::ClearModeKeys() {
    for (const char* key : keys::kModeKeysClearedOnMainMenu) Delete(key);
}

}  // namespace sb
