#pragma once
// The economy's editor-set values that come from data/: the network clock's addresses and
// time-outs (data/services.json) and the time controller's settings (data/game.json).
#include <cstdint>
#include <string>

namespace mf {
// Where the network clock asks for the time and how long it waits. The probe page must carry the
// marker within its first 80 characters.
struct NetworkClockSettings {
    std::string timeServer;
    std::string probePage;
    std::string probeMarker;
    // Per request, connect included; the connect alone gives up sooner.
    double timeoutSeconds = 4.0;
    double connectTimeoutSeconds = 3.0;
};

struct TimeControllerSettings {
    uint64_t MaxOfflineEarningPerSecond = 7200;
    int32_t WaitSecondsToUnlockVideo = 10;
    // How often, in seconds of play, the moment the game is still running is written down.
    float StillRunningBeatSeconds = 10.0f;
};

struct EconomyData {
    NetworkClockSettings network;
    TimeControllerSettings timeController;
};
} // namespace mf
