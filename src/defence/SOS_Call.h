#pragma once
// The call for help when a zombie gets through to the house. For now it only counts the calls;
// the panel, its countdown and the helicopter come with the rescue itself.
#include "platform/core/Component.h"
#include "platform/core/Published.h"

#include <cstdint>

namespace mf {
class SOS_Call : public Component {
  public:
    static inline Published<SOS_Call> Instance{"SOS_Call"};

    // Calls since the scene began, and how many of them came from wave zombies.
    int32_t calls = 0;
    int32_t waveCalls = 0;

    // A zombie got through; WaveZombie is its wave flag.
    void ShowSOSpanel(bool WaveZombie);

    void Start() override;
};
} // namespace mf
