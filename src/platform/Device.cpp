/*
 * Each request adds one to a process-wide count that nothing resets.
 */
#include "platform/Device.h"

namespace mf {
namespace {
int vibrations = 0;
} // namespace

void Device::Vibrate() {
    ++vibrations;
}

int Device::Vibrations() {
    return vibrations;
}
} // namespace mf
