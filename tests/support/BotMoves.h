#pragma once
// The gestures the bots play the real scene with, each fed through the session's script as a
// player's own press or drag would come: shared by the greedy and the naive player.
#include "app/Session.h"
#include "board/BoardUnit.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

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
} // namespace mf::test::bot
