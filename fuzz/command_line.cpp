// The command line: the input is the words after the program name, each ended by a NUL byte.
#include "FuzzSupport.h"
#include "app/CommandLine.h"
#include "platform/DateTime.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Splits each fuzz input into words, parses them as a command line and, if the parser reports no
// error, aborts when a returned option breaks its allowed range or set.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mf::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        // Two NULs in a row keep an empty word: the bytes a, 0, 0, b give "a", "" and "b".
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    // The last word may lack its NUL; input that ends in one adds nothing here.
    if (!word.empty()) args.push_back(word);
    const mf::ParseResult r = mf::ParseCommandLine(args);
    // A refusal is a valid result, so the checks below bind only accepted options.
    if (!r.error.empty()) return 0;
    const mf::Options& o = r.options;
    MF_FUZZ_CHECK(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0), "seconds");
    MF_FUZZ_CHECK(o.scene == "menu" || o.scene == "game", o.scene);
    MF_FUZZ_CHECK(o.now.empty() || mf::DateTime::ParseIso8601(o.now), o.now);
    MF_FUZZ_CHECK(o.probeMarker.size() <= 80, o.probeMarker);
    MF_FUZZ_CHECK(o.command.empty() || o.command == "save" || o.command == "notifications" ||
                      o.command == "sounds" || o.command == "art-sheet",
                  o.command);
    return 0;
}
