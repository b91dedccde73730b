/*
 * Sends one formatted warning to a temporary file and reads it back, expecting exactly one line
 * with its level tag, filled placeholder and closing newline.
 */
#include "platform/Log.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

TEST(Log, LinesReachTheLogFile) {
    auto path = std::filesystem::temp_directory_path() / "mf_log_test.log";
    std::filesystem::remove(path);
    mf::SetLogToStderr(false);
    mf::SetLogFile(path.string());
    mf::LogWarning("No {} connection", "internet");
    mf::CloseLogFile();
    mf::SetLogToStderr(true);
    EXPECT_EQ(mf::test::ReadFile(path), "[warning] No internet connection\n");
}
