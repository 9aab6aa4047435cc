#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sb {

/// One clip: mono 16-bit samples.
struct SoundClip {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
};

/// Every clip of the game, by name. Scenes register (or synthesize) their clips when built;
/// the audio output looks them up when a sound source plays.
class SoundLibrary {
  public:
    /// Adds or replaces a clip.
    void Add(const std::string& name, SoundClip clip) { clips_[name] = std::move(clip); }
    /// nullptr when no clip has that name.
    const SoundClip* Find(const std::string& name) const {
        const auto it = clips_.find(name);
        return it == clips_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, SoundClip> clips_;
};

}  // namespace sb
