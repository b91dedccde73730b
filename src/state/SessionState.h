#pragma once
// The values a play session shares between the features: one set per game scene, held by the
// kernel (`GameKernel::Instance->session`), so a new scene starts from these defaults whatever
// the last one left. The owner named beside each value writes it; the others only read it.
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

struct SessionState {
    // The board's earning per second before any unit is opened.
    static constexpr uint64_t BaseEarningPerSecond = 5;

    // The highest unit level the player has made (the unit controller loads and saves it as
    // "UnitControllerReachLevel"; the unit manager raises it as a merge reaches a new level).
    int32_t reachLevel = 1;
    // The board's earning per second: the base plus the rate of every opened unit on the board
    // (the earnings buffer's; never saved, the units rebuild it as they are made).
    uint64_t earningPerSecond = BaseEarningPerSecond;
    // Offline earnings only: 1.2 while the membership runs (the earnings buffer's; saved as
    // "CoeficientForEarningPerSecondMembership").
    float membershipEarningFactor = 1.0f;
    // 2 during double speed: multiplies the earning's ticks, the shown rate and the shooters' fire
    // (the earnings buffer's, set by the boost).
    float boostFactor = 1.0f;
    // The discount on every coin price of a unit, in percent (0 to 100), set by the discount
    // upgrade (the unit prices load and save it under SaveKeys::UnitDiscountPercent).
    float unitDiscountPercent = 0.0f;
    // A unit is on its way (dragged, flying to a merge or back to its tile): the board takes no new
    // touch until it lands.
    bool unitIsMoving = false;
    // A wave is under way: it holds the board's earning and the street's spawner until it is won
    // or lost, and a panel closed meanwhile must not start them early (the wave manager's).
    bool waveIsRunning = false;
    // The street's pace: how much faster zombies come as the reached level rises, at least 1 (the
    // zombie spawner's; the board's free boxes come sooner by its square).
    float streetPace = 1.0f;
    // Where the network clock asks (set by the scene's builder from data/ and the command line,
    // before anything asks; the main menu's scene has a kernel for it too).
    NetworkClockSettings network;
};
} // namespace mf
