/*
 * Forwards a clip to the audio and counts accepted plays.
 */
#include "platform/sound_source.h"

#include "platform/audio.h"

namespace sb {

void SoundSource::Play() {
    if (audio_->Play(clip_)) ++plays_;
}

}  // namespace sb
