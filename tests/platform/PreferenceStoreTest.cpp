/*
 * Checks a preference store on a real folder, always through its public calls. The tests write
 * values, reopen or tamper with the files, then read back. They show that preferences live apart
 * from the save store in the same folder, that a value answers only to the type it was last
 * written with, and that an unreadable file is replaced by a working store instead of making Open
 * fail.
 */
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using mf::PreferenceStore;
using mf::test::ReadFile;
using mf::test::TempFolder;
using mf::test::WriteFile;

TEST(PreferenceStore, SoundSettingsSurviveAReopenAndAResetSaveStore) {
    TempFolder folder;
    {
        auto prefs = PreferenceStore::Open(folder.String());
        auto save = mf::SaveStore::Open(folder.String());
        ASSERT_TRUE(prefs && save);
        prefs->SetFloat("BGMVol", 0.25f);
        prefs->SetInt("SFXMute", 0);
        prefs->SetString("Language", "sr");
        save->SaveFloat("Coin", 500.0f);
    }
    // The scope above has closed both stores by now. Only save.db goes, so the preferences must
    // come back from a file of their own.
    std::filesystem::remove(folder / "save.db"); // a player starting over

    auto prefs = PreferenceStore::Open(folder.String());
    auto save = mf::SaveStore::Open(folder.String());
    ASSERT_TRUE(prefs && save);
    EXPECT_FALSE(save->KeyExists("Coin"));
    // Each fallback differs from the saved value, so a lost key would show up here.
    EXPECT_EQ(prefs->GetFloat("BGMVol", 1.0f), 0.25f);
    EXPECT_EQ(prefs->GetInt("SFXMute", 1), 0);
    EXPECT_EQ(prefs->GetString("Language", "en"), "sr");
}

TEST(PreferenceStore, AnotherTypeOrAnAbsentKeyGivesTheFallback) {
    TempFolder folder;
    auto prefs = PreferenceStore::Open(folder.String());
    ASSERT_TRUE(prefs);
    prefs->SetInt("BGMMute", 1);
    EXPECT_TRUE(prefs->HasKey("BGMMute"));
    EXPECT_EQ(prefs->GetFloat("BGMMute", 0.5f), 0.5f);
    EXPECT_EQ(prefs->GetString("BGMMute", "x"), "x");
    prefs->SetFloat("BGMMute", 0.75f); // the type goes with the value
    EXPECT_EQ(prefs->GetInt("BGMMute", -1), -1);
    EXPECT_EQ(prefs->GetFloat("BGMMute", 0.0f), 0.75f);
    prefs->DeleteKey("BGMMute");
    EXPECT_FALSE(prefs->HasKey("BGMMute"));
    EXPECT_EQ(prefs->GetFloat("BGMMute", 0.5f), 0.5f);
}

TEST(PreferenceStore, ADamagedFileIsMovedAsideLikeTheSaveStore) {
    TempFolder folder;
    WriteFile(folder / "prefs.db", "not a database at all, just some words to fill a page");
    auto prefs = PreferenceStore::Open(folder.String());
    ASSERT_TRUE(prefs);
    prefs->SetInt("SFXMute", 1);
    EXPECT_EQ(prefs->GetInt("SFXMute", 0), 1);
    // Each matching name adds 1, so the sum counts the files moved aside.
    int damaged = 0;
    for (const std::filesystem::path& file : mf::test::FolderFiles(folder.Path()))
        damaged += file.filename().string().starts_with("prefs.db.damaged-");
    EXPECT_EQ(damaged, 1);
}
