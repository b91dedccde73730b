#include "presentation/SceneOptions.h"

#include "platform/Services.h"
#include "platform/audio/AudioManager.h"

namespace mf {
void SceneOptions::Start() {
    AudioManager* audio = Services::audio;
    if (!audio || sceneMusic.empty() || audio->IsMusicPlaying()) return;
    audio->PlayMusic(sceneMusic, MusicTransition::Swift, 0.0f);
}
} // namespace mf
