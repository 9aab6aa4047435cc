#pragma once

#include <string>

namespace sb {

class Audio;

/// One prepared clip on an object (a "slot" of a sound holder).
class SoundSource {
  public:
    SoundSource(Audio& audio, std::string clip) : audio_(&audio), clip_(std::move(clip)) {}

    /// Starts the clip; under the application-wide pause it stays silent and is not counted.
    void Play();
    /// How many times this source was heard; lets headless tests tell which slot sounded.
    int Plays() const { return plays_; }
    const std::string& Clip() const { return clip_; }

  private:
    Audio* audio_;
    std::string clip_;
    int plays_ = 0;
};

}  // namespace sb
