// Every SQLite file the game keeps, met with a file that is not a store (cut short to nothing or
// to a byte, or something else entirely): it is moved aside untouched, the log says so, and a
// fresh store starts. A store that silently starts afresh over such a file hides a lost save.
#include "platform/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PurchaseLedger.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace mf;
using mf::test::MovedAside;
using mf::test::ReadFile;
using mf::test::TempFolder;
using mf::test::WriteFile;

namespace {
// Ties a store's file name to a way of using it, so one test body can run over stores whose
// interfaces differ.
struct Store {
    const char* file;
    // Opens the store in the folder and uses it once; true when that worked.
    std::function<bool(const std::string& folder)> openAndUse;
};

std::vector<Store> Stores() {
    return {
        {SaveStore::FileName,
         [](const std::string& folder) {
             auto store = SaveStore::Open(folder);
             return store && store->SaveInt("Diamonds", 10) && store->LoadInt("Diamonds").ValueOr(0) == 10;
         }},
        {PreferenceStore::FileName,
         [](const std::string& folder) {
             auto prefs = PreferenceStore::Open(folder);
             if (!prefs) return false;
             prefs->SetInt("SFXMute", 1);
             return prefs->GetInt("SFXMute", 0) == 1;
         }},
        {PurchaseLedger::FileName,
         [](const std::string& folder) {
             PurchaseLedger ledger(folder);
             return ledger.IsOpen() && ledger.RecordPending("GPA.1", "diamonds_30");
         }},
        {"notifications.db",
         [](const std::string& folder) {
             LocalNotifications notifications(folder);
             return notifications.IsOpen() && notifications.List().empty();
         }},
    };
}
} // namespace

TEST(StoreFile, WhatIsNotAStoreIsMovedAsideWithAWarning) {
    struct Content {
        const char* name;
        std::string bytes;
    };
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 131 + 7) % 256);
    const std::vector<Content> contents = {
        {"empty", ""},
        {"one byte", "S"},
        {"the start of a store header", "SQLite format"},
        {"a line of text", "Coin=20000\n"},
        {"garbage", garbage},
    };
    for (const Store& store : Stores()) {
        for (const Content& content : contents) {
            SCOPED_TRACE(std::string(store.file) + ", " + content.name);
            TempFolder folder;
            WriteFile(folder / store.file, content.bytes);
            SetLogFile((folder / "test.log").string());
            EXPECT_TRUE(store.openAndUse(folder.String())) << "a fresh store starts";
            CloseLogFile();
            const auto aside = MovedAside(folder.Path(), store.file);
            if (aside.size() != 1) {
                ADD_FAILURE() << aside.size() << " files moved aside";
                continue;
            }
            EXPECT_EQ(ReadFile(aside[0]), content.bytes) << "moved aside as it was";
            const std::string log = ReadFile(folder / "test.log");
            EXPECT_NE(log.find("[warning]"), std::string::npos) << log;
            EXPECT_NE(log.find(aside[0].filename().string()), std::string::npos) << log;

            EXPECT_TRUE(store.openAndUse(folder.String())) << "the fresh store opens again";
            EXPECT_EQ(MovedAside(folder.Path(), store.file).size(), 1u) << "the fresh store is no damage";
        }
    }
}
