#pragma once
// The gestures the bots play the real scene with, each fed through the session's script as a
// player's own press or drag would come, and what the screen offers them: shared by the greedy
// and the naive player.
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "board/TileFinder.h"
#include "board/UnitCatalog.h"
#include "board/UnitPrice.h"
#include "board/UnitSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shop/ShopBadge.h"
#include "state/Coins.h"
#include "state/GameKernel.h"

#include <cstdint>
#include <vector>

namespace mf::test::bot {
// Presses a button by its name on the next frame.
inline void Press(Session& s, const char* button) {
    ScriptLine l;
    l.kind = ScriptLine::Kind::Button;
    l.word = button;
    l.at = s.runSeconds() + 0.005;
    s.SetScript({l});
}
// Where an object stands on the screen, in logical pixels.
inline Vec2 Screen(const GameObject* o) {
    return WorldToScreen(o->position());
}
// A unit standing on its board tile, neither in the house nor on its way out.
inline bool OnBoard(const BoardUnit* u) {
    return u && u->unitSpawnerScript && u->homeTile && !u->houseWindow && u->gameObject()->tag == "Unit" &&
           !u->gameObject()->IsDestroyed();
}
// A drag of 0.3 s from one screen point to another.
inline ScriptLine DragLine(Vec2 from, Vec2 to) {
    ScriptLine l;
    l.kind = ScriptLine::Kind::Drag;
    l.from = from;
    l.to = to;
    l.seconds = 0.3;
    return l;
}
// The catalog entry the buy button sells, or -1.
inline int32_t ButtonEntry() {
    const Unit* item = UnitSpawner::Instance->RecommendedUnit();
    return item ? int32_t(item - UnitCatalog::Instance->units.data()) : -1;
}
// The cheapest shop row the shop button's marker points at, or -1.
inline int32_t MarkedRow() {
    if (!ShopBadge::Instance || !ShopBadge::Instance->Shown()) return -1;
    const int32_t button = ButtonEntry();
    if (button < 0) return -1;
    const SessionState& session = GameKernel::Instance->session;
    const std::vector<int32_t> rows = ShopBadge::BetterRows(UnitCatalog::Instance->units, session.reachLevel,
                                                            button, float(session.unitDiscountPercent));
    return rows.empty() ? -1 : rows.front();
}
// Whether the unit of catalog entry `entry` can be bought now: a free tile and its coins.
inline bool CanBuy(int32_t entry) {
    const auto& units = UnitCatalog::Instance->units;
    return entry >= 0 && size_t(entry) < units.size() && TileFinder::Instance->HasFreeTile() &&
           Coins::Instance->CanAfford(double(UnitPrice::CostOf(units[size_t(entry)].stats->price)));
}
} // namespace mf::test::bot
