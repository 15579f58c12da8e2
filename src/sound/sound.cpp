/*
 * Lists the authored fields of a sound and clip pair.
 */
#include "sound/sound.h"

#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<SoundAudioClip> SoundAudioClip::fields{
    engine::field("sound", &SoundAudioClip::sound),
    engine::field("audioClip", &SoundAudioClip::audioClip),
};

}  // namespace game
