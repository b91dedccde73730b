#pragma once
// A fresh save folder per test, removed afterwards; unique per process and test so tests can
// run in parallel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

struct TempSaveDir {
    TempSaveDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() / ("mf_" + std::string(info->test_suite_name()) + "_" +
                                                         info->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
    }
    ~TempSaveDir() { std::filesystem::remove_all(path); }
    std::string str() const { return path.string(); }

    std::filesystem::path path;
};
