#pragma once

#include <memory>
#include <string>

namespace sb {

/// Where sound goes: the SDL mixer in a window, nowhere headless.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// Starts one clip by name; unknown clips are silently skipped.
    virtual void Play(const std::string& clip) = 0;
    /// Pauses or resumes everything that is playing.
    virtual void SetPaused(bool paused) = 0;
};

/// The application-wide audio: one global pause over all sound sources.
class Audio {
  public:
    /// Without an output nothing is heard, but plays are still counted.
    explicit Audio(std::unique_ptr<AudioOutput> output = nullptr);

    /// Sets the global pause. It belongs to the application and outlives scene loads.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    /// Starts `clip` unless paused: a sound started under the pause is never heard, even once the
    /// pause is lifted. Returns whether it was started.
    bool Play(const std::string& clip);

    void SetOutput(std::unique_ptr<AudioOutput> output);

  private:
    std::unique_ptr<AudioOutput> output_;
    bool paused_ = false;
};

}  // namespace sb
