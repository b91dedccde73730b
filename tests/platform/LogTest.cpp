#include "platform/Log.h"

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
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "[warning] No internet connection\n");
}
