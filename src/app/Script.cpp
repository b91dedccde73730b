/*
 * Turns script text into timed lines and plays them into a scene's input, frame by frame.
 * ReadScriptFile loads the text within a size limit, ParseScript checks it and sorts the lines by
 * time, and ScriptPlayer walks that sorted list. Between calls of Before the player keeps its
 * place in the list, the gestures still under way, and whether it has ended or failed. Before has
 * to be called ahead of each frame with seconds that do not run backwards, because a tap, drag or
 * key is let go only by a later call.
 */
#include "app/Script.h"

#include "platform/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

namespace mf {
namespace {
// Accepts a word only if all of it is a finite number. strtod stops at the first character it
// cannot use, so `1.5x` leaves `end` on the x and is refused; `inf`, `nan` and an overflowing
// `1e999` fail the last test. `out` may be changed even when the answer is false.
bool Num(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Enough of a bad line to find it in the file; a line of megabytes is not worth echoing whole.
std::string Quote(const std::string& line) {
    constexpr size_t Shown = 60;
    size_t cut = std::min(line.size(), Shown);
    // UTF-8 continuation bytes have 10 as their top two bits. If a two-byte character sits at
    // bytes 59 and 60, the cut at 60 lands on its second byte and moves back to 59, leaving the
    // whole character out.
    while (cut < line.size() && cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    std::string quoted = "'";
    quoted.append(line, 0, cut);
    if (cut < line.size()) quoted += "...";
    quoted += '\'';
    return quoted;
}

// The player's button (or on/off toggle) of that name, if any object has one, active or not.
bool AnyButtonNamed(const GameObject* o, const std::string& name) {
    // A destroyed object also hides everything below it, so its children are not searched.
    if (o->IsDestroyed()) return false;
    if (o->name == name && (o->GetComponent<Button>() || o->GetComponent<Toggle>())) return true;
    for (const GameObject* child : o->children())
        if (AnyButtonNamed(child, name)) return true;
    return false;
}

// Before uses this only to choose between a warning and a failure, once the usual lookup has given
// neither a button nor a toggle.
bool AnyButtonNamed(const Scene& scene, const std::string& name) {
    for (const GameObject* root : scene.roots())
        if (AnyButtonNamed(root, name)) return true;
    return false;
}
} // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "--script: cannot read " + path + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    // A device or a pipe could feed us without end, and a folder reads as nothing at all.
    if (!fs::is_regular_file(status)) {
        error = "--script: " + path + " is not a regular file";
        return false;
    }
    // Binary mode keeps the bytes as they are on disk; ParseScript takes off the carriage returns
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "--script: cannot read " + path;
        return false;
    }
    text.clear();
    char chunk[1 << 16];
    // The size is checked while reading, not asked for beforehand, so a file that grows meanwhile
    // is still bounded: at most one 64 KiB chunk is held beyond the limit.
    while (in && text.size() <= MaxScriptBytes) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the stream's fail state, yet the bytes it
        // did bring still count.
        text.append(chunk, size_t(in.gcount()));
    }
    if (text.size() > MaxScriptBytes) {
        error = fmt::format("--script: {} is larger than {} MiB", path, MaxScriptBytes >> 20);
        return false;
    }
    // Only bad() means a read error here; the end of the file sets the eof and fail bits on every
    // normal read.
    if (in.bad()) {
        error = "--script: cannot read " + path;
        return false;
    }
    return true;
}

// Stops at the first bad line. The result then still holds the lines read before it, unsorted, so
// a caller must look at `error` before using `lines`.
ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParse r;
    // Some editors begin a UTF-8 file with a byte-order mark.
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word, which would then be neither `at` nor
    // a comment.
    std::istringstream in(std::string_view(text).starts_with(Bom) ? text.substr(Bom.size()) : text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        auto bad = [&](const std::string& why) {
            r.error = fileName + ":" + std::to_string(n) + ": " + why + ": " + Quote(raw);
            return r;
        };
        // Tested before comments are skipped, so an overlong comment line is refused as well.
        if (raw.size() > MaxScriptLineBytes)
            return bad(fmt::format("the line is longer than {} bytes", MaxScriptLineBytes));
        // Words are split at whitespace, so an object name containing a space cannot be written in
        // a script.
        std::istringstream ls(raw);
        std::vector<std::string> w;
        for (std::string t; ls >> t;)
            w.push_back(t);
        // The line was already counted, so reported numbers match those an editor shows.
        if (w.empty() || w[0][0] == '#') continue;
        ScriptLine l;
        l.lineNumber = n;
        if (w.size() < 3 || w[0] != "at") return bad("expected 'at T ACTION ...'");
        if (!Num(w[1], l.at) || l.at < 0) return bad("the time is not a number of seconds");
        const std::string& act = w[2];
        // Reads `count` words from `first` on as numbers. A missing word fails just like a
        // malformed one, and `out` may then be partly filled.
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
            // Five numbers mean the time was given: `at 1 drag 0 0 50 50 2` has eight words, three
            // before the numbers. With four, the default of ScriptLine::seconds stands.
            if (v.size() == 5) {
                if (v[4] <= 0) return bad("the drag's seconds must be above 0");
                l.seconds = v[4];
            }
        } else if (act == "key") {
            if (w.size() != 4 || KeyFromName(w[3]) == Key::Unknown)
                return bad("key needs a key name (a-z, 0-9, space, escape)");
            l.kind = ScriptLine::Kind::Key;
            l.word = w[3];
        } else if (act == "back" && w.size() == 3) {
            l.kind = ScriptLine::Kind::Back;
        } else if (act == "button") {
            if (w.size() != 4) return bad("button needs one object name");
            l.kind = ScriptLine::Kind::Button;
            l.word = w[3];
        } else if (act == "press" || act == "move" || act == "release") {
            if (w.size() != 5 || !nums(3, 2, v)) return bad(act + " needs X Y");
            l.kind = act == "press"  ? ScriptLine::Kind::Press
                     : act == "move" ? ScriptLine::Kind::Move
                                     : ScriptLine::Kind::Release;
            l.from = l.to = {float(v[0]), float(v[1])};
        } else if (act == "keydown" || act == "keyup") {
            if (w.size() != 4 || KeyFromName(w[3]) == Key::Unknown)
                return bad(act + " needs a key name (a-z, 0-9, space, return, escape, back)");
            l.kind = act == "keydown" ? ScriptLine::Kind::KeyDown : ScriptLine::Kind::KeyUp;
            l.word = w[3];
        } else if (act == "wheel") {
            if (w.size() != 4 || !nums(3, 1, v)) return bad("wheel needs the notches turned");
            l.kind = ScriptLine::Kind::Wheel;
            l.notches = float(v[0]);
        } else if (act == "end" && w.size() == 3) {
            l.kind = ScriptLine::Kind::End;
        } else if (act == "background" && w.size() == 3) {
            l.kind = ScriptLine::Kind::Background;
        } else if (act == "foreground" && w.size() == 3) {
            l.kind = ScriptLine::Kind::Foreground;
        } else if (act == "follow-hand" && w.size() == 3) {
            l.kind = ScriptLine::Kind::FollowHand;
        } else {
            // Known words with something extra behind them end up here too: `at 2 back now` has
            // four words, and `back` is taken only with three.
            return bad("unknown action");
        }
        r.lines.push_back(l);
    }
    // The sort must be stable: a press and a release at the same time have to keep their order in
    // the file. Before and EndTime both rely on the lines being in time order.
    std::stable_sort(r.lines.begin(), r.lines.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return r;
}

// The lines must already be sorted by time, as ParseScript leaves them: Before stops at the first
// one not yet due, and an earlier one behind it would come late.
ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines) : pending_(std::move(lines)) {}

// A tap as the last line needs one more call of Before for its release. If an `end` has lines
// after it, this stays false, so a caller has to ask Ended() as well.
bool ScriptPlayer::Finished() const {
    return next_ >= pending_.size() && active_.empty();
}

// Looks through the whole list, played lines included, since playing moves `next_` and removes
// nothing.
std::optional<double> ScriptPlayer::EndTime() const {
    for (const ScriptLine& l : pending_)
        if (l.kind == ScriptLine::Kind::End) return l.at;
    return std::nullopt;
}

// Works in two passes: gestures from earlier calls are moved or released, then the lines now due
// are started. A gesture begun in the second pass is not touched until the next call, so a frame
// can run with it held down.
void ScriptPlayer::Before(Scene& scene, double runSeconds, const std::function<void(bool)>& onPause) {
    if (failure_ || ended_) return;
    // The run's seconds are a sum of frame steps and may fall a hair short; with this slack,
    // 0.99999999 still plays a line due at 1.0.
    const double now = runSeconds + 1e-6;
    Input& in = scene.input;
    // Gestures under way move on first, so that a new press never cuts into an old one. Finished
    // ones are dropped in the same pass: thousands of taps due at one instant cost no more than
    // thousands spread over frames.
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        Active& a = active_[i];
        bool done = false;
        const bool drag = a.line.kind == ScriptLine::Kind::Drag;
        // A tap has no length, so its end is its start and the next call releases it. Key lines
        // ignore this and are also released on the next call.
        const double end = a.line.at + (drag ? a.line.seconds : 0.0);
        if (a.line.kind == ScriptLine::Kind::Key) {
            in.KeyRelease(KeyFromName(a.line.word));
            done = true;
        } else if (now >= end && (!drag || a.atEnd)) {
            in.PointerRelease(a.line.to);
            done = true;
        } else if (now >= end) {
            // The finger reaches the end point and rests there one frame, so the last bit of the
            // move is seen before the release.
            in.PointerMove(a.line.to);
            a.atEnd = true;
        } else {
            // For a drag that starts at 1.0 and takes 0.3 s, a call at 1.15 gives 0.5, so the
            // pointer is halfway.
            const float t = float((now - a.line.at) / std::max(1e-6, a.line.seconds));
            in.PointerMove(Vec2::Lerp(a.line.from, a.line.to, Clamp01(t)));
        }
        if (done) continue;
        // Survivors slide forward over the dropped ones and keep their order: with three gestures
        // and the first one done, the second moves to 0, the third to 1, and the erase below cuts
        // off the last slot.
        if (kept != i) active_[kept] = std::move(a);
        ++kept;
    }
    active_.erase(active_.begin() + std::ptrdiff_t(kept), active_.end());
    while (next_ < pending_.size() && pending_[next_].at <= now) {
        // A copy, because follow-hand may replace it. `next_` moves on before the line is played,
        // so no way out of this loop body plays it twice.
        ScriptLine l = pending_[next_++];
        if (l.kind == ScriptLine::Kind::FollowHand) {
            std::optional<ScriptLine> gesture = followHand_ ? followHand_(scene) : std::nullopt;
            if (!gesture) {
                LogInfo("script line {}: follow-hand, but nothing is waited for", l.lineNumber);
                continue;
            }
            // The gesture takes over the script line's time and number: the time decides when a
            // drag or tap ends, and the number is what messages report.
            gesture->at = l.at;
            gesture->lineNumber = l.lineNumber;
            l = *gesture;
        }
        switch (l.kind) {
        case ScriptLine::Kind::Tap:
        case ScriptLine::Kind::Drag:
            // Only the press happens now; the entry in `active_` is what makes later calls move
            // and release it.
            in.PointerPress(l.from);
            active_.push_back({l, false});
            break;
        case ScriptLine::Kind::Key:
            in.KeyPress(KeyFromName(l.word));
            active_.push_back({l, false});
            break;
        case ScriptLine::Kind::Back:
            in.BackPress();
            break;
        case ScriptLine::Kind::Button: {
            GameObject* o = scene.Find(l.word);
            Button* b = o ? o->GetComponent<Button>() : nullptr;
            // Looked for only when there is no Button, so an object with both is pressed as a
            // button.
            Toggle* t = o && !b ? o->GetComponent<Toggle>() : nullptr;
            if (b) {
                if (!b->Press())
                    LogInfo("script line {}: button '{}' is not interactable", l.lineNumber, l.word);
            } else if (t) {
                // A toggle is pressed as a tap would: it flips, when it takes input.
                if (!t->interactable)
                    LogInfo("script line {}: toggle '{}' is not interactable", l.lineNumber, l.word);
                t->OnPointerClick({});
            } else if (AnyButtonNamed(scene, l.word)) {
                // A closed panel's button: a player could not press it now, but the game may open it.
                LogWarning("script line {}: button '{}' is not active", l.lineNumber, l.word);
            } else {
                // No object has it: the line names a button that is not in the game, a typo most likely.
                failure_ = ScriptFailure{l.lineNumber, "no button is named '" + l.word + "'"};
                return;
            }
            break;
        }
        case ScriptLine::Kind::Background:
            // Called on the spot, so lines further on in the same frame are played after the
            // change.
            onPause(true);
            break;
        case ScriptLine::Kind::Foreground:
            onPause(false);
            break;
        case ScriptLine::Kind::FollowHand:
            break;
        // One change each, as the window's events brought them: a recording plays back as it came.
        case ScriptLine::Kind::Press:
            // Nothing from here down goes into `active_`, so the pointer or key stays down until
            // the script's own release or keyup line.
            in.PointerPress(l.from);
            break;
        case ScriptLine::Kind::Move:
            in.PointerMove(l.from);
            break;
        case ScriptLine::Kind::Release:
            in.PointerRelease(l.from);
            break;
        case ScriptLine::Kind::KeyDown:
            in.KeyPress(KeyFromName(l.word));
            break;
        case ScriptLine::Kind::KeyUp:
            in.KeyRelease(KeyFromName(l.word));
            break;
        case ScriptLine::Kind::Wheel:
            in.Wheel(l.notches);
            break;
        case ScriptLine::Kind::End:
            // Lines after this one are not played, even those due at the same instant, and
            // gestures still in `active_` are not released.
            ended_ = true;
            return;
        }
    }
}
} // namespace mf
