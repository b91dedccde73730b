/*
 * Turns live input into script lines, each stamped with the time last given to At, so At has to
 * run before the input of its frame arrives. Pointer moves are held back and only the latest is
 * written, once another action, a new time or the end comes. The first failed write stops the
 * recording for good. Copying the save folder stands apart from the recorder and shares no state
 * with it.
 */
#include "app/Recorder.h"

#include "platform/Log.h"
#include "platform/storage/SaveFolderLock.h"

#include <fmt/format.h>

#include <filesystem>

namespace mf {
std::unique_ptr<ScriptRecorder> ScriptRecorder::Open(const std::string& path, const std::string& header,
                                                     std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << header;
    // Flushing now makes a file that cannot be written fail here, before a recorder exists.
    if (out) out.flush();
    if (!out) {
        error = "--record: cannot write " + path;
        return nullptr;
    }
    return std::unique_ptr<ScriptRecorder>(new ScriptRecorder(path, std::move(out)));
}

std::string ScriptRecorder::TimeText(double runSeconds) {
    std::string text = fmt::format("{:.6f}", runSeconds);
    // The decimal point stops the stripping, so 10.000000 becomes "10." and then "10", while
    // 12.500000 becomes "12.5". A tiny negative time rounds to "-0" and is given as "0".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

void ScriptRecorder::At(double runSeconds) {
    if (runSeconds == at_) return;
    // Must precede the new time: the held move belongs to the old one, and Write stamps with at_.
    FlushMove();
    at_ = runSeconds;
    // A frame's lines reach the disk with it: a run that dies still leaves its way there.
    if (!ended_ && !failed_) out_.flush();
}

void ScriptRecorder::Write(const std::string& action) {
    if (ended_ || failed_) return;
    FlushMove(); // a move held back comes before what follows it
    out_ << "at " << TimeText(at_) << ' ' << action << '\n';
    if (!out_) {
        failed_ = true;
        LogError("--record: cannot write {}; the recording stops here", path_);
    }
}

void ScriptRecorder::FlushMove() {
    if (!move_) return;
    const Vec2 at = *move_;
    // Cleared before Write, which calls back into FlushMove and would otherwise recurse without
    // end.
    move_.reset();
    Write(fmt::format("move {} {}", at.x, at.y));
}

void ScriptRecorder::OnPointerPress(Vec2 screen) {
    Write(fmt::format("press {} {}", screen.x, screen.y));
}

void ScriptRecorder::OnPointerMove(Vec2 screen) {
    move_ = screen;
}

void ScriptRecorder::OnPointerRelease(Vec2 screen) {
    Write(fmt::format("release {} {}", screen.x, screen.y));
}

// A key without a name (a shift, an arrow) changes nothing the game reads.
void ScriptRecorder::OnKeyPress(Key k) {
    if (const std::string name = KeyName(k); !name.empty()) Write("keydown " + name);
}

void ScriptRecorder::OnKeyRelease(Key k) {
    if (const std::string name = KeyName(k); !name.empty()) Write("keyup " + name);
}

void ScriptRecorder::OnWheel(float notches) {
    Write(fmt::format("wheel {}", notches));
}

bool CopySaveFolder(const std::string& saveDir, const std::string& copy, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(copy, ec);
    if (ec) {
        error = copy + ": " + ec.message();
        return false;
    }
    if (!fs::exists(saveDir, ec)) return true; // a new player's: nothing in it yet
    if (fs::equivalent(saveDir, copy, ec)) {
        error = copy + " is the save folder itself";
        return false;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(saveDir, ec)) {
        const std::string name = e.path().filename().string();
        // The lock belongs to the game playing; the log is this run's own and holds nothing to play.
        if (!e.is_regular_file() || name == SaveFolderLock::FileName || name == "mergefront.log" ||
            name == "mergefront.log.1")
            continue;
        fs::copy_file(e.path(), fs::path(copy) / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = (fs::path(copy) / name).string() + ": " + ec.message();
            return false;
        }
    }
    // A folder that cannot be listed gives a loop with no rounds and leaves its error here.
    if (ec) {
        error = saveDir + ": " + ec.message();
        return false;
    }
    return true;
}

void ScriptRecorder::End() {
    if (ended_) return;
    // Written before ended_ is set, since Write drops everything after that.
    Write("end");
    if (!failed_) out_.flush();
    if (!out_ && !failed_) {
        failed_ = true;
        LogError("--record: cannot write {}", path_);
    }
    ended_ = true;
}
} // namespace mf
