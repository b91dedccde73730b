#include "app/Script.h"

#include "platform/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace mf {
namespace {
bool Num(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
} // namespace

ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParse r;
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream ls(raw);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty() || w[0][0] == '#') continue;
        auto bad = [&](const std::string& why) {
            r.error = fileName + ":" + std::to_string(n) + ": " + why + ": '" + raw + "'";
            return r;
        };
        ScriptLine l;
        l.lineNumber = n;
        if (w.size() < 3 || w[0] != "at") return bad("expected 'at T ACTION ...'");
        if (!Num(w[1], l.at) || l.at < 0) return bad("the time is not a number of seconds");
        const std::string& act = w[2];
        auto nums = [&](size_t first, size_t count, std::vector<double>& out) {
            out.clear();
            for (size_t k = first; k < first + count; ++k) {
                double v;
                if (k >= w.size() || !Num(w[k], v)) return false;
                out.push_back(v);
            }
            return true;
        };
        std::vector<double> v;
        if (act == "tap") {
            if (w.size() != 5 || !nums(3, 2, v)) return bad("tap needs X Y");
            l.kind = ScriptLine::Kind::Tap;
            l.from = l.to = {float(v[0]), float(v[1])};
        } else if (act == "drag") {
            if ((w.size() != 7 && w.size() != 8) || !nums(3, w.size() - 3, v))
                return bad("drag needs X1 Y1 X2 Y2 [SECONDS]");
            l.kind = ScriptLine::Kind::Drag;
            l.from = {float(v[0]), float(v[1])};
            l.to = {float(v[2]), float(v[3])};
            if (v.size() == 5) {
                if (v[4] <= 0) return bad("the drag's seconds must be above 0");
                l.seconds = v[4];
            }
        } else if (act == "key") {
            if (w.size() != 4 || KeyFromName(w[3]) == Key::Unknown) return bad("key needs a key name (a-z, 0-9, space, escape)");
            l.kind = ScriptLine::Kind::Key;
            l.word = w[3];
        } else if (act == "back" && w.size() == 3) {
            l.kind = ScriptLine::Kind::Back;
        } else if (act == "button") {
            if (w.size() != 4) return bad("button needs one object name");
            l.kind = ScriptLine::Kind::Button;
            l.word = w[3];
        } else if (act == "background" && w.size() == 3) {
            l.kind = ScriptLine::Kind::Background;
        } else if (act == "foreground" && w.size() == 3) {
            l.kind = ScriptLine::Kind::Foreground;
        } else {
            return bad("unknown action");
        }
        r.lines.push_back(l);
    }
    std::stable_sort(r.lines.begin(), r.lines.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return r;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines) : pending_(std::move(lines)) {}

bool ScriptPlayer::Finished() const { return next_ >= pending_.size() && active_.empty(); }

void ScriptPlayer::Before(Scene& scene, double runSeconds, const std::function<void(bool)>& onPause) {
    const double now = runSeconds + 1e-6;
    Input& in = scene.input;
    // Gestures under way move on first, so that a new press never cuts into an old one.
    for (auto it = active_.begin(); it != active_.end();) {
        Active& a = *it;
        if (a.line.kind == ScriptLine::Kind::Key) {
            in.KeyRelease(KeyFromName(a.line.word));
            it = active_.erase(it);
            continue;
        }
        const bool drag = a.line.kind == ScriptLine::Kind::Drag;
        const double end = a.line.at + (drag ? a.line.seconds : 0.0);
        if (now >= end && (!drag || a.atEnd)) {
            in.PointerRelease(a.line.to);
            it = active_.erase(it);
            continue;
        }
        if (now >= end) {
            // The finger reaches the end point and rests there one frame, so the last bit of the
            // move is seen before the release.
            in.PointerMove(a.line.to);
            a.atEnd = true;
            ++it;
            continue;
        }
        const float t = float((now - a.line.at) / std::max(1e-6, a.line.seconds));
        in.PointerMove(Vec2::Lerp(a.line.from, a.line.to, Clamp01(t)));
        ++it;
    }
    while (next_ < pending_.size() && pending_[next_].at <= now) {
        const ScriptLine& l = pending_[next_++];
        switch (l.kind) {
        case ScriptLine::Kind::Tap:
        case ScriptLine::Kind::Drag:
            in.PointerPress(l.from);
            active_.push_back({l, false});
            break;
        case ScriptLine::Kind::Key:
            in.KeyPress(KeyFromName(l.word));
            active_.push_back({l, false});
            break;
        case ScriptLine::Kind::Back: in.BackPress(); break;
        case ScriptLine::Kind::Button: {
            GameObject* o = scene.Find(l.word);
            Button* b = o ? o->GetComponent<Button>() : nullptr;
            if (!b) {
                LogWarning("script line {}: no active button named '{}'", l.lineNumber, l.word);
            } else if (!b->Press()) {
                LogInfo("script line {}: button '{}' is not interactable", l.lineNumber, l.word);
            }
            break;
        }
        case ScriptLine::Kind::Background: onPause(true); break;
        case ScriptLine::Kind::Foreground: onPause(false); break;
        }
    }
}
} // namespace mf
