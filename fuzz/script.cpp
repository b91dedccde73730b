// The --script file format: whatever the bytes, the parser answers with lines or one error that
// names the line, and the lines it gives are ones the player can play.
#include "app/Script.h"
#include "FuzzSupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const mf::ScriptParse parsed = mf::ParseScript(text, "fuzz.txt");
    if (!parsed.error.empty()) {
        MF_FUZZ_CHECK(parsed.error.starts_with("fuzz.txt:"), parsed.error);
        // The error quotes at most a short piece of the line.
        MF_FUZZ_CHECK(parsed.error.size() < 200, parsed.error);
        return 0;
    }
    double last = 0;
    for (const mf::ScriptLine& l : parsed.lines) {
        MF_FUZZ_CHECK(std::isfinite(l.at) && l.at >= 0, text);
        MF_FUZZ_CHECK(l.at >= last, "lines out of time order");
        MF_FUZZ_CHECK(std::isfinite(l.seconds) && l.seconds > 0, text);
        MF_FUZZ_CHECK(l.lineNumber >= 1, text);
        last = l.at;
    }
    return 0;
}
