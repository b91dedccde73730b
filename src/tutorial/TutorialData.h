#pragma once
// The tutorial's editor-set texts.
#include <cstddef>
#include <string>
#include <vector>

namespace mf {
// The narrator's texts by what they say; each is its place in the data file's Messages list.
enum class TutorialMessage : size_t {
    Welcome = 0,       // the street, the house
    WeaponsEarn = 1,   // weapons fight and earn
    FollowTheHand = 2, // to the first purchase
    DragIntoHouse = 3, // the first weapon goes up into the house
    BuyAnother = 4,    // the tutorial zombie's first hit
    CallBack = 5,      // recall the first weapon
    Merge = 6,         // two equal weapons make a stronger one
    GoodLuck = 7,      // the tutorial zombie died: the opening tutorial ends
    DoubleSpeed = 8,   // the boost lesson
    Shop = 9,          // the shop lesson
    WaveComing = 10,   // the wave lesson, before the first wave
    WaveClock = 11,    // the wave's clock
    WaveBeaten = 12,   // the first wave won
    ZombieComing = 13, // the tutorial zombie comes
};

struct TutorialData {
    // Every text a step shows, one for each TutorialMessage, must be there.
    static constexpr size_t MessageCount = size_t(TutorialMessage::ZombieComing) + 1;
    std::vector<std::string> messages;
};
} // namespace mf
