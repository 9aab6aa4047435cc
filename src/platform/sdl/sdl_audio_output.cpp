#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "platform/sound_library.h"

namespace sb {

namespace {

constexpr int kRate = 44100;
// Small enough that a press sounds at once, large enough not to crackle on a busy machine.
constexpr int kBufferFrames = 1024;
// Sounds at once; a burst of shots beyond this drops the extra ones rather than queueing them.
constexpr int kVoices = 24;
// Longest clip converted; beyond this a clip is a mistake, not a sound effect.
constexpr std::size_t kMaxSamples = 60u * 192000u;

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(const SoundLibrary& clips,
                                                     std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(clips));
    Mix_QuerySpec(&output->deviceRate_, &output->deviceFormat_, &output->deviceChannels_);
    Mix_AllocateChannels(kVoices);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Halted first and freed under the mixer's lock, so the device reads none of them again.
    Mix_HaltChannel(-1);
    for (auto& [name, converted] : converted_)
        if (converted.chunk) Mix_FreeChunk(converted.chunk);
    if (leaveDeviceOpen_) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::Chunk(const std::string& name, const SoundClip& clip) {
    Converted& converted = converted_[name];
    if (converted.chunk && converted.source == clip.samples.data() &&
        converted.sourceSize == clip.samples.size() && converted.sourceRate == clip.sampleRate)
        return converted.chunk;
    if (converted.chunk) {
        // The old sound may still be playing from these bytes.
        for (int channel = 0; channel < kVoices; ++channel)
            if (Mix_GetChunk(channel) == converted.chunk) Mix_HaltChannel(channel);
        Mix_FreeChunk(converted.chunk);
        converted.chunk = nullptr;
    }
    converted.source = clip.samples.data();
    converted.sourceSize = clip.samples.size();
    converted.sourceRate = clip.sampleRate;
    converted.bytes.clear();
    if (clip.samples.empty() || clip.samples.size() > kMaxSamples || clip.sampleRate <= 0)
        return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceRate_) < 0)
        return nullptr;
    const std::size_t inBytes = clip.samples.size() * sizeof(std::int16_t);
    converted.bytes.resize(inBytes * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(converted.bytes.data(), clip.samples.data(), inBytes);
    cvt.buf = converted.bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    converted.bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk plays straight from `bytes`, which lives as long as the chunk.
    converted.chunk =
        Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
    return converted.chunk;
}

void SdlAudioOutput::Play(const std::string& name) {
    if (paused_) return;
    const SoundClip* clip = clips_.Find(name);
    if (!clip) return;
    Mix_Chunk* chunk = Chunk(name, *clip);
    if (!chunk) return;
    if (Mix_PlayChannel(-1, chunk, 0) >= 0) ++started_;
}

void SdlAudioOutput::SetPaused(bool paused) {
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace sb
