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
    // Returns the background/foreground changes due now (-1 none, 0 foreground, 1 background)
    // through the callback; everything else goes straight to the scene's input.
    void Before(Scene& scene, const std::function<void(bool background)>& onPause);
    bool Finished() const;

private:
    struct Active {
        ScriptLine line;
        int stage = 0; // for taps and drags: 0 pressed, 1 moving, 2 released
    };
    std::vector<ScriptLine> pending_;
    std::vector<Active> active_;
    size_t next_ = 0;
};
} // namespace mf
