/*
 * Publishes itself at start, then tallies calls, counting wave zombies' separately too.
 */
#include "defence/SOS_Call.h"

namespace mf {
void SOS_Call::Start() {
    Instance.Publish(this);
}

void SOS_Call::ShowSOSpanel(bool WaveZombie) {
    ++calls;
    if (WaveZombie) ++waveCalls;
}
} // namespace mf
