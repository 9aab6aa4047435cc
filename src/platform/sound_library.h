#pragma once

#include <cstdint>
#include <future>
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
    void Add(const std::string& name, SoundClip clip) {
        Settle();
        clips_.insert_or_assign(name, std::move(clip));
    }
    /// Adds (or replaces) clips still being made, on another thread: the first later call
    /// waits for them, so start-up does not. A clip added afterwards replaces its namesake.
    void AddLater(std::future<std::map<std::string, SoundClip>> clips) {
        Settle();
        pending_ = std::move(clips);
    }
    /// nullptr when no clip has that name.
    const SoundClip* Find(const std::string& name) const {
        Settle();
        const auto it = clips_.find(name);
        return it == clips_.end() ? nullptr : &it->second;
    }

    /// Waits for the clips still being made, if any, and takes them in.
    void Settle() const {
        if (!pending_.valid()) return;
        // The made clips keep their nodes and win over namesakes added before them; the
        // first sound of a game takes them in without allocating.
        std::map<std::string, SoundClip> made = pending_.get();
        made.merge(clips_);
        clips_.swap(made);
    }

  private:
    // Mutable: a lookup may be the one that takes in the clips made elsewhere.
    mutable std::map<std::string, SoundClip> clips_;
    mutable std::future<std::map<std::string, SoundClip>> pending_;
};

}  // namespace sb
