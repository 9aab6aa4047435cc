#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace sb {

class SoundLibrary;
struct SoundClip;

/// Sound through SDL_mixer: clips from the runtime's sound library, converted to the device's
/// format on first play and kept for the next.
class SdlAudioOutput : public AudioOutput {
  public:
    /// Opens the default audio device; nullptr with `error` set when there is none.
    static std::unique_ptr<SdlAudioOutput> Open(const SoundLibrary& clips, std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(const std::string& clip) override;
    void SetPaused(bool paused) override;

    /// Once destroyed the output is silent but its device stays open, for a process about to
    /// end (which closes it at once): SDL's close waits about two buffers' time.
    void LeaveDeviceOpen() { leaveDeviceOpen_ = true; }

    /// Clips started so far, for tests.
    int Started() const { return started_; }

  private:
    struct Converted {
        /// The clip this was made from; a clip registered again under the same name differs.
        const std::int16_t* source = nullptr;
        std::size_t sourceSize = 0;
        int sourceRate = 0;
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    explicit SdlAudioOutput(const SoundLibrary& clips) : clips_(clips) {}
    Mix_Chunk* Chunk(const std::string& name, const SoundClip& clip);

    const SoundLibrary& clips_;
    std::map<std::string, Converted> converted_;
    int deviceRate_ = 0;
    std::uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    bool paused_ = false;
    bool leaveDeviceOpen_ = false;
    int started_ = 0;
};

}  // namespace sb
