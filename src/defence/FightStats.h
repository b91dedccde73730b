#pragma once
// What the fight has done since the run began, for the state snapshot and the scenarios.
#include <cstdint>

namespace mf {
struct FightStats {
    int64_t shots = 0;  // projectiles thrown
    int64_t hits = 0;   // projectiles that hurt a zombie
    int64_t kills = 0;  // zombies killed, by projectile or bomb
    int64_t passes = 0; // zombies that reached the house
    double coinsFromKills = 0;
    int64_t wavesWon = 0;
    int64_t wavesLost = 0;
    int64_t lossStreak = 0;        // waves lost in a row up to now (0 after a win)
    int64_t longestLossStreak = 0; // the most waves lost in a row since the run began
    int64_t sosCalls = 0;          // calls for help raised (a pass while one runs raises none)
    int64_t bombings = 0;          // helicopters that came
};
} // namespace mf
