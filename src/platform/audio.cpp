/*
 * Keeps the pause flag apart from the replaceable output, so it holds with no output and is passed
 * on to one set later.
 */
#include "platform/audio.h"

namespace sb {

Audio::Audio(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    if (output_) output_->SetPaused(paused_);
}

void Audio::SetPaused(bool paused) {
    paused_ = paused;
    if (output_) output_->SetPaused(paused);
}

bool Audio::Play(const std::string& clip) {
    if (paused_) return false;
    if (output_) output_->Play(clip);
    return true;
}

}  // namespace sb
