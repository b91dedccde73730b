#pragma once
// The options menu's two sound toggles, bound to the audio manager while the menu is shown: they
// show its music and effects settings and change them (which it keeps in the preferences).
#include "platform/core/Component.h"

namespace mf {
class Toggle;

class SoundSettings : public Component {
  public:
    Toggle* musicToggle = nullptr;
    Toggle* soundFxToggle = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void ToggleBGMusic(bool flag);
    void ToggleSoundFx(bool flag);
};
} // namespace mf
