#pragma once
// What the hostile-save tables share: the one "damaged save entries" line a start writes, and a
// test name made of a case's words.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace mf::test {
// The log holds exactly one damage line when `damaged` names what it must say, none otherwise.
inline void ExpectOneDamagedLine(const std::string& log, const char* damaged, const char* name) {
    EXPECT_EQ(CountOf(log, "damaged save entries"), damaged ? 1 : 0) << name << "\n" << log;
    if (!damaged) return;
    const size_t line = log.find("damaged save entries");
    ASSERT_NE(line, std::string::npos) << name;
    const std::string text = log.substr(line, log.find('\n', line) - line);
    EXPECT_NE(text.find(damaged), std::string::npos) << name << ": " << text;
}

// "a boost of 31 years" -> "ABoostOf31Years".
inline std::string CaseName(const std::string& words) {
    std::string name;
    bool upper = true;
    for (const char ch : words) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return name;
}
} // namespace mf::test
