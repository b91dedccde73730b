#pragma once
// The developer's keys, all in one place: only with `--dev` (the input answers no developer key
// otherwise), each calling a feature's own public method as a player's action would.
//
//   Y  a free unit of the reached level        O  ten million coins
//   H  a bomb on the street                     D  the next discount upgrade
//   L  the next looting upgrade                 M  ten merges' worth of experience
//   K  the open wheel pays its reward           T  a week of double speed
//   B  the boost lesson                         N  the shop lesson
//   C  the tutorial's pending reward            I  the wave clock's coefficient back to 0
//   V  the call for help                        U  the next house
//   J  the open shop's video unit, as if its video had been watched
#include "platform/core/Component.h"

namespace mf {
class DeveloperKeys : public Component {
  public:
    void Update() override;
};
} // namespace mf
