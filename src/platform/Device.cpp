/*
 * Counts vibration requests from zero; nothing here resets the count.
 */
#include "platform/Device.h"

namespace mf {
namespace {
int g_vibrations = 0;
} // namespace

void Device::Vibrate() {
    ++g_vibrations;
}

int Device::Vibrations() {
    return g_vibrations;
}
} // namespace mf
