#include "frontend/mute_manager.h"

#include "platform/runtime.h"
#include "settings/match_preferences.h"
#include "settings/preference_keys.h"

namespace sb {

void MuteManager::OnBeforeFirstFrame() {
    // Only 1 mutes: a stray value from a damaged store leaves the sound on.
    IsMuted = MatchPreferences(Game().Prefs()).Read(keys::kMuted) == 1;
    Apply();
}

void MuteManager::MutePressed() {
    IsMuted = !IsMuted;
    MatchPreferences(Game().Prefs()).Write(keys::kMuted, IsMuted ? 1 : 0);
    Apply();
}

void MuteManager::Apply() {
    Game().Sound().SetPaused(IsMuted);
    const bool shown[] = {IsMuted, !IsMuted};
    for (std::size_t i = 0; i < images.size() && i < std::size(shown); ++i)
        if (SceneObject* picture = images[i].Get()) picture->SetActive(shown[i]);
}

}  // namespace sb
