#pragma once
// Timed input for headless runs and tests, one line each:
//   at T tap X Y | at T drag X1 Y1 X2 Y2 [SECONDS] | at T key K | at T back
//   at T button NAME | at T background | at T foreground
// Times in game seconds, X and Y in logical screen pixels from the top left. Blank lines and
// lines starting with # are skipped.
#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace mf {
class Scene;

struct ScriptLine {
    enum class Kind { Tap, Drag, Key, Back, Button, Background, Foreground };
    Kind kind = Kind::Tap;
    double at = 0;
    Vec2 from, to;
    double seconds = 0.3;
    std::string word; // key name or button name
    int lineNumber = 0;
};

struct ScriptParse {
    std::vector<ScriptLine> lines;
    std::string error; // names the line; empty on success
};

ScriptParse ParseScript(const std::string& text, const std::string& fileName);

// Plays a script into a scene: call Before() ahead of each frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptLine> lines);
    // Plays what is due at `now` (the run's seconds): background/foreground changes go to the
    // callback, everything else straight to the scene's input.
    void Before(Scene& scene, double now, const std::function<void(bool background)>& onPause);
    bool Finished() const;

private:
    struct Active {
        ScriptLine line;
        bool atEnd = false; // a drag has reached its end point; it lets go in the next frame
    };
    std::vector<ScriptLine> pending_;
    std::vector<Active> active_;
    size_t next_ = 0;
};
} // namespace mf
