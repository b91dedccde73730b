#pragma once
// Writes what the player does in a window as a script that --script plays again: every pointer
// and key change at the run's second it came in, and the game going to the background and back.
// With the same seed, clock start and save folder, a headless replay steps the same 0.01 s frames
// and feeds each change in the same frame, so it ends in the same state.
#include "platform/input/Input.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace mf {
class ScriptRecorder final : public InputListener {
  public:
    // Creates (or empties) the file and writes `header` (comment lines) at its top. Null, with a
    // message naming the file, when it cannot be written.
    static std::unique_ptr<ScriptRecorder> Open(const std::string& path, const std::string& header,
                                                std::string& error);

    // The run's seconds now: what the changes that follow are stamped with.
    void At(double runSeconds);
    void Background() { Write("background"); }
    void Foreground() { Write("foreground"); }
    // The run stops here: the last line, after which nothing more is written.
    void End();
    bool ended() const { return ended_; }
    // A write failed (a full disk); the lines after it are lost.
    bool failed() const { return failed_; }
    const std::string& path() const { return path_; }

    void OnPointerPress(Vec2 screen) override;
    void OnPointerMove(Vec2 screen) override;
    void OnPointerRelease(Vec2 screen) override;
    void OnKeyPress(Key k) override;
    void OnKeyRelease(Key k) override;
    void OnBackPress() override { Write("back"); }
    void OnWheel(float notches) override;

    // A run second as a script time: exact to the frame, without the sums' rounding noise.
    static std::string TimeText(double runSeconds);

  private:
    ScriptRecorder(std::string path, std::ofstream out) : path_(std::move(path)), out_(std::move(out)) {}
    void Write(const std::string& action);
    void FlushMove();

    std::string path_;
    std::ofstream out_;
    double at_ = 0;
    // Moves within one frame, with nothing between them, come to the last one: only it is written.
    std::optional<Vec2> move_;
    bool ended_ = false;
    bool failed_ = false;
};

// Where a recording keeps the save folder it started from: beside it, named after it.
inline std::string RecordedSaveFolder(const std::string& recordingPath) {
    return recordingPath + ".save";
}
// Copies the save folder's files (the lock and the log aside) into `copy`, made if missing; files
// of the same names there are replaced. False, with a message naming the file, if one could not be.
bool CopySaveFolder(const std::string& saveDir, const std::string& copy, std::string& error);
} // namespace mf
