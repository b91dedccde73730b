/*
 * Copies the audio manager's two settings into the toggles each time the component is enabled,
 * then listens to them until it is disabled, passing each change straight back.
 */
#include "presentation/SoundSettings.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/ui/Widgets.h"

namespace mf {
void SoundSettings::OnEnable() {
    if (!MusicToggle || !SoundFxToggle) {
        LogError("Please assign the neccesary toggle variables in the inspector");
        return;
    }
    if (AudioManager* audio = Services::audio) {
        // Shown as they are, without calling back: nothing changes by opening the menu.
        MusicToggle->SetIsOn(audio->MusicOn(), false);
        SoundFxToggle->SetIsOn(audio->EffectsOn(), false);
    }
    // Added after the values are set and taken off in OnDisable; otherwise each opening of the
    // menu would add another pair of listeners.
    MusicToggle->onValueChanged.AddListener([this](bool on) { ToggleBGMusic(on); });
    SoundFxToggle->onValueChanged.AddListener([this](bool on) { ToggleSoundFx(on); });
}

// Clears all listeners of both toggles, so one added elsewhere goes too.
void SoundSettings::OnDisable() {
    if (MusicToggle) MusicToggle->onValueChanged.RemoveAllListeners();
    if (SoundFxToggle) SoundFxToggle->onValueChanged.RemoveAllListeners();
}

void SoundSettings::ToggleBGMusic(bool flag) {
    if (Services::audio) Services::audio->SetMusicOn(flag);
}

void SoundSettings::ToggleSoundFx(bool flag) {
    if (Services::audio) Services::audio->SetEffectsOn(flag);
}
} // namespace mf
