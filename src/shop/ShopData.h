#pragma once
// The shop's editor-set values from data/: the ad service's application keys (data/services.json)
// and the ad-break clock (data/game.json).
#include <cstdint>
#include <string>

namespace mf {
struct ShopData {
    // 8 hexadecimal characters each; the build's, kept out of the code.
    std::string appKeyAndroid;
    std::string appKeyIos;
    // Seconds of play between ad breaks.
    int32_t waitTime = 250;
};
} // namespace mf
