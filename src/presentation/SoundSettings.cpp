/*
 * Ties the two toggles to the audio manager's settings while the component is enabled. OnEnable
 * first copies the settings in and then starts listening, and each flip goes straight to
 * Services::audio; OnDisable stops listening.
 */
#include "presentation/SoundSettings.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/ui/Widgets.h"

namespace mf {
void SoundSettings::OnEnable() {
    if (!musicToggle || !soundFxToggle) {
        LogError("The sound settings have no music toggle or no sound effects toggle; they cannot be shown");
        return;
    }
    // Shown as they are, without calling back: nothing changes by opening the menu.
    musicToggle->SetIsOn(Services::audio->MusicOn(), false);
    soundFxToggle->SetIsOn(Services::audio->EffectsOn(), false);
    musicToggle->onValueChanged.AddListener([this](bool on) { ToggleBGMusic(on); });
    soundFxToggle->onValueChanged.AddListener([this](bool on) { ToggleSoundFx(on); });
}

// Drops the listeners so that the next OnEnable adds them once more, not on top of the old ones.
// RemoveAllListeners clears the listeners that other code added too.
void SoundSettings::OnDisable() {
    if (musicToggle) musicToggle->onValueChanged.RemoveAllListeners();
    if (soundFxToggle) soundFxToggle->onValueChanged.RemoveAllListeners();
}

void SoundSettings::ToggleBGMusic(bool flag) {
    Services::audio->SetMusicOn(flag);
}

void SoundSettings::ToggleSoundFx(bool flag) {
    Services::audio->SetEffectsOn(flag);
}
} // namespace mf
