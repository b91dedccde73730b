/*
 * Turns the program's arguments into an Options value or one error text. A first word without a
 * dash picks a tool, and from then on the words are gathered for that tool instead of being read
 * as game options, apart from --save-dir, --help and --version. Otherwise one pass checks each
 * option's value as it meets it and stops at the first error. Rules between options wait until the
 * pass is over, so the order they were typed in does not matter. RunMain looks at the error before
 * it uses the options.
 */
#include "app/CommandLine.h"

#include "platform/DateTime.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#ifndef MF_VERSION
#error "MF_VERSION comes from CMakeLists.txt's project(VERSION ...)"
#endif

namespace mf {
// RunMain prints this to standard output for --help and to standard error after a parse error. It
// is plain text with no link to the parser, so a new option has to be added in both places.
std::string UsageText() {
    return "mergefront [--headless] [--seconds S] [--seed N] [--save-dir DIR] [--script FILE]\n"
           "           [--dump-state FILE|-] [--screenshot FILE.png] [--now UTC-ISO8601] [--dev]\n"
           "           [--time-server URL] [--probe-url URL] [--probe-marker TEXT] [--offline]\n"
           "           [--scene menu|game] [--record FILE]\n"
           "mergefront save list|get KEY|set KEY TYPE VALUE|delete KEY [--save-dir DIR]\n"
           "mergefront notifications [--save-dir DIR]\n"
           "mergefront sounds\n"
           "mergefront art-sheet FILE.png\n"
           "mergefront --help | --version\n";
}

std::string VersionText() {
    return std::string("mergefront ") + MF_VERSION;
}

namespace {
// The network clock only ever fetches http:// and https:// addresses with a host.
bool IsWebAddress(const std::string& url) {
    // The match is case-sensitive and on the prefix alone, so the rest of the address is checked
    // only for whitespace.
    for (const char* scheme : {"http://", "https://"}) {
        const std::string_view prefix(scheme);
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0 &&
            url[prefix.size()] != '/')
            return url.find_first_of(" \t\r\n") == std::string::npos;
    }
    return false;
}

// The number must fill the whole text: "12s" stops at the s and fails. strtod also accepts "inf"
// and "nan" and turns "1e999" into infinity, which is why the result must be finite too.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
} // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Takes i by reference and moves it onto the value, so the loop's own ++i then steps past it
    // and the value is never read as an option. Null means r.error is already set and the caller
    // only has to return r. The pointer refers into args, which stays unchanged during the parse.
    auto need = [&](size_t& i, const std::string& opt) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = opt + " needs a value";
            return nullptr;
        }
        // An empty value (an unset variable in a script, most often) would quietly mean "not given".
        if (args[i + 1].empty()) {
            r.error = opt + ": the value is empty";
            return nullptr;
        }
        return &args[++i];
    };
    size_t i = 0;
    // The emptiness test guards args[0][0]. An empty first argument is therefore no command and
    // ends in the loop as an unknown option.
    if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
        o.command = args[0];
        if (o.command != "save" && o.command != "notifications" && o.command != "sounds" &&
            o.command != "art-sheet") {
            r.error = "unknown command '" + o.command + "'";
            return r;
        }
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Tested before the command branch, so "save --help" prints the usage too. Returning here
        // also skips the --record checks at the end.
        if (a == "--help" || a == "--version") {
            (a == "--help" ? o.help : o.version) = true;
            return r;
        }
        // Has to stand before the command test below: tools take --save-dir as well, and it would
        // otherwise land among their words.
        if (a == "--save-dir") {
            const std::string* v = need(i, a);
            if (!v) return r;
            o.saveDir = *v;
        } else if (!o.command.empty()) {
            // Words are kept as typed, dashes included, so "save set KEY TYPE -5" hands -5 to the
            // tool, which judges its own arguments.
            o.commandArgs.push_back(a);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--time-server" || a == "--probe-url") {
            const std::string* v = need(i, a);
            if (!v) return r;
            if (!IsWebAddress(*v)) {
                r.error = a + ": '" + *v + "' is not an http:// or https:// address";
                return r;
            }
            (a == "--time-server" ? o.timeServer : o.probeUrl) = *v;
        } else if (a == "--probe-marker") {
            const std::string* v = need(i, a);
            if (!v) return r;
            // Counted in bytes: 80 pass, 81 are refused.
            if (v->size() > 80) {
                r.error = "--probe-marker: the marker must fit in the probe's first 80 characters";
                return r;
            }
            o.probeMarker = *v;
        } else if (a == "--scene") {
            const std::string* v = need(i, a);
            if (!v) return r;
            if (*v != "menu" && *v != "game") {
                r.error = "--scene: '" + *v + "' is not a scene (menu or game)";
                return r;
            }
            o.scene = *v;
        } else if (a == "--seconds") {
            const std::string* v = need(i, a);
            double s;
            if (!v) return r;
            // Zero is accepted. The order matters, as s holds a value to compare only once
            // ParseDouble has read one.
            if (!ParseDouble(*v, s) || s < 0) {
                r.error = "--seconds: '" + *v + "' is not a number of seconds";
                return r;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            const std::string* v = need(i, a);
            if (!v) return r;
            uint64_t n = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // from_chars takes no sign for an unsigned type, so "-1" and "+1" fail. "12x" leaves p
            // at the x, and 18446744073709551616, one above the largest uint64_t, sets ec.
            if (ec != std::errc() || p != v->data() + v->size()) {
                r.error = "--seed: '" + *v + "' is not a whole number";
                return r;
            }
            o.seed = n;
            // Tells an explicit "--seed 1" from the default seed, which is also 1.
            o.seedGiven = true;
        } else if (a == "--script") {
            const std::string* v = need(i, a);
            if (!v) return r;
            o.scriptPath = *v;
        } else if (a == "--record") {
            const std::string* v = need(i, a);
            if (!v) return r;
            o.recordPath = *v;
        } else if (a == "--dump-state") {
            const std::string* v = need(i, a);
            if (!v) return r;
            o.dumpStatePath = *v;
        } else if (a == "--screenshot") {
            const std::string* v = need(i, a);
            if (!v) return r;
            o.screenshotPath = *v;
        } else if (a == "--now") {
            const std::string* v = need(i, a);
            if (!v) return r;
            // Parsed only to refuse a bad time early; the text itself is what gets stored.
            if (!DateTime::ParseIso8601(*v)) {
                r.error = "--now: '" + *v + "' is not a UTC time of the calendar like 2026-12-23T08:00:00Z";
                return r;
            }
            o.now = *v;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // What is recorded is a player's hand in a window; a script's lines are already a script.
    if (!o.recordPath.empty() && o.command.empty()) {
        // At most one of these errors is reported. The path comparison cannot match options that
        // were left out, because their paths are empty and recordPath is not.
        if (o.headless)
            r.error = "--record records a window session; a headless run has no player to record";
        else if (!o.scriptPath.empty())
            r.error = "--record and --script cannot be used together: the recording would miss the script's "
                      "buttons";
        else if (o.recordPath == o.dumpStatePath || o.recordPath == o.screenshotPath)
            r.error = "--record: " + o.recordPath + " is also the file of another option";
    }
    return r;
}
} // namespace mf
