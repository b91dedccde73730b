#pragma once
// What the fuzz programs share: a scratch folder for the files a target reads, and a check that
// stops the run (libFuzzer then saves the input) when the code breaks one of its own promises.
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace mf::fuzz {
// A folder of its own under the system's temp folder, removed when the program ends normally.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& what, const std::filesystem::path& base = TempBase()) {
        std::string pattern = (base / ("mf-fuzz-" + what + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    static std::filesystem::path TempBase() { return std::filesystem::temp_directory_path(); }
    // Memory where the system has it: a target that syncs its files every run is not held up by
    // the disk.
    static std::filesystem::path MemoryBase() {
        std::error_code ec;
        return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : TempBase();
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The game's warnings about every damaged input would bury libFuzzer's own report.
inline void QuietLog() {
    SetLogToStderr(false);
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] inline void Broken(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "broken promise: %s %.*s\n", what, int(detail.size()), detail.data());
    std::abort();
}

#define MF_FUZZ_CHECK(cond, detail)                                                                          \
    do {                                                                                                     \
        if (!(cond)) ::mf::fuzz::Broken(#cond, (detail));                                                    \
    } while (false)
} // namespace mf::fuzz
