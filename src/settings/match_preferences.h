#pragma once

#include <cstdint>

namespace sb {

class PreferenceStore;
struct ModeAction;

/// Thin helpers over the preference store for the match keys. Every read goes to the store
/// afresh: the arenas never cache a mode.
class MatchPreferences {
  public:
    explicit MatchPreferences(PreferenceStore& store) : store_(store) {}

    /// The value under `key`, 0 when absent.
    std::int32_t Read(const char* key) const;
    /// The value under `key`, `fallback` when absent.
    std::int32_t Read(const char* key, std::int32_t fallback) const;
    void Write(const char* key, std::int32_t value);
    void Delete(const char* key);

    /// Deletes the six mode keys, then writes the action's keys in order: the arena plays
    /// exactly that mode. Other keys stay.
    void Apply(const ModeAction& action);
    /// Deletes "HowManyPlayer", "ObsLao", "HardCore", "Thanos", "GalaxyPlayer", in that order.
    void ClearModeKeys();

  private:
    PreferenceStore& store_;
};

}  // namespace sb
