#pragma once
// The gifts of a level-up, as the editor lists them: one list per level from level 2 on.
#include <cstdint>
#include <vector>

namespace mf {
enum class LevelUpGiftKind : int32_t { None = 0, Tile = 1, House = 2, Diamonds = 3, Money = 4 };

struct LevelUpGift {
    LevelUpGiftKind bonusType = LevelUpGiftKind::None;
    // The diamonds of a Diamonds gift; the other kinds do not use it.
    float value = 0.0f;
};

struct LevelUpGifts {
    std::vector<LevelUpGift> gifts;
};
} // namespace mf
