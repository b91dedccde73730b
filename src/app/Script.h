#pragma once
// Timed input for headless runs and tests, one line each:
//   at T tap X Y | at T drag X1 Y1 X2 Y2 [SECONDS] | at T key K | at T back
//   at T button NAME | at T background | at T foreground
// and, as a recorded session writes them, the pointer and the keys one change at a time:
//   at T press X Y | at T move X Y | at T release X Y | at T keydown K | at T keyup K
//   at T wheel NOTCHES | at T end
// Times in game seconds, X and Y in logical screen pixels from the top left. Blank lines and
// lines starting with # are skipped; a UTF-8 byte-order mark at the start is allowed.
#include "platform/core/Math.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mf {
class Scene;

struct ScriptLine {
    enum class Kind {
        Tap,
        Drag,
        Key,
        Back,
        Button,
        Background,
        Foreground,
        FollowHand,
        Press,
        Move,
        Release,
        KeyDown,
        KeyUp,
        Wheel,
        End,
    };
    Kind kind = Kind::Tap;
    double at = 0;
    Vec2 from, to;
    double seconds = 0.3;
    float notches = 0; // the wheel's turn
    std::string word;  // key name or button name
    int lineNumber = 0;
};

struct ScriptParse {
    std::vector<ScriptLine> lines;
    std::string error; // names the line; empty on success
};

// Far beyond any script a person or a test writes; a file past them is a mistake (a device, a log
// passed by accident) and is refused before it can stall the start.
constexpr size_t MaxScriptBytes = 16u << 20;
constexpr size_t MaxScriptLineBytes = 4096;

ScriptParse ParseScript(const std::string& text, const std::string& fileName);
// Reads a script file: a regular file of at most MaxScriptBytes. False, with a message naming the
// file, for anything else.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

// A line that could not be played when its time came (a button that no object has).
struct ScriptFailure {
    int lineNumber = 0;
    std::string why;
};

// Plays a script into a scene: call Before() ahead of each frame.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(std::vector<ScriptLine> lines);
    // Plays what is due at `now` (the run's seconds): background/foreground changes go to the
    // callback, everything else straight to the scene's input.
    void Before(Scene& scene, double now, const std::function<void(bool background)>& onPause);
    // What a follow-hand line does when it comes up: the gesture the game waits for (a tap, a drag
    // or a button press), or nothing.
    using FollowHand = std::function<std::optional<ScriptLine>(Scene&)>;
    void SetFollowHand(FollowHand f) { followHand_ = std::move(f); }
    bool Finished() const;
    // The time of the first `end` line, if the script has one: the run stops there.
    std::optional<double> EndTime() const;
    // The `end` line has come up: the run should stop before this frame (and quit the normal way).
    bool Ended() const { return ended_; }
    // Set once a line could not be played; nothing more is played after it, and the run should stop.
    const std::optional<ScriptFailure>& failure() const { return failure_; }

  private:
    struct Active {
        ScriptLine line;
        bool atEnd = false; // a drag has reached its end point; it lets go in the next frame
    };
    std::vector<ScriptLine> pending_;
    std::vector<Active> active_;
    size_t next_ = 0;
    bool ended_ = false;
    std::optional<ScriptFailure> failure_;
    FollowHand followHand_;
};
} // namespace mf
