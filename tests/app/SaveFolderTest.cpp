// The files a run keeps in its save folder, and what the game does when one of them cannot be
// used: the save store is the player's progress and the run refuses to start without it; every
// other file is a side matter and the run goes on without it, saying so. A run whose saves fail
// says so at its end; and one game at a time plays from a folder.
#include "platform/storage/SaveStore.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace mf::test;
namespace fs = std::filesystem;

TEST(SaveFolder, AFileThatCannotBeOpenedIsNamedAndNeverCrashesTheGame) {
    struct Case {
        const char* file;   // a folder of that name stands where the file would be
        int code;           // how the run ends
        const char* saying; // besides the file's name, on stderr
    };
    for (const Case c :
         {Case{"save.db", 2, "cannot be opened"}, Case{"prefs.db", 0, "default sound settings"},
          Case{"notifications.db", 0, "without reminders"}, Case{"purchases.db", 0, "store closed"},
          Case{"analytics.jsonl", 0, "log only"}, Case{"mergefront.log", 0, "terminal only"}}) {
        SCOPED_TRACE(c.file);
        TempFolder folder;
        const fs::path save = folder / "save";
        fs::create_directories(save / c.file);
        std::string out, err;
        const int code = RunToEnd({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds",
                                   "0.2", "--save-dir", save.string()},
                                  folder.Path(), {}, &out, &err);
        EXPECT_EQ(code, c.code) << err;
        EXPECT_NE(err.find((save / c.file).string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.saying), std::string::npos) << err;
        if (c.code == 0) {
            EXPECT_EQ(
                RunToEnd({MF_BINARY, "save", "get", "Coin", "--save-dir", save.string()}, folder.Path()), 0)
                << "the run went on and saved its progress";
        }
    }
}

TEST(SaveFolder, ARunWhoseSavesFailedEndsWithExitThree) {
    TempFolder folder;
    const std::string save = (folder / "save").string();
    ASSERT_EQ(RunToEnd({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds", "0.1",
                        "--save-dir", save},
                       folder.Path()),
              0);
    {
        // Another program holds the store's write lock for the whole run.
        auto other = mf::SaveStore::Open(save);
        ASSERT_TRUE(other && other->BeginSaveMoment());
        std::string out, err;
        EXPECT_EQ(RunToEnd({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds", "0.5",
                            "--save-dir", save},
                           folder.Path(), {}, &out, &err),
                  3)
            << err;
        EXPECT_NE(err.find("progress of this run was not kept"), std::string::npos) << err;
        other->RollbackSaveMoment();
    }
    EXPECT_EQ(RunToEnd({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds", "0.1",
                        "--save-dir", save},
                       folder.Path()),
              0)
        << "saves land again once the store is free";
}

TEST(SaveFolder, OneGameAtATimeAndAKilledOneNeverLocksOutItsRestart) {
    TempFolder folder;
    const std::string save = (folder / "save").string();
    auto headless = [&](const char* seconds) {
        return std::vector<std::string>{MF_BINARY,   "--scene", "game",       "--headless", "--offline",
                                        "--seconds", seconds,   "--save-dir", save};
    };
    auto first =
        std::make_unique<ChildProcess>(headless("100000000"), folder / "first.out", folder / "first.err");
    ASSERT_TRUE(WaitFor([&] { return first->err().find("Playing headless") != std::string::npos; }))
        << first->err();

    std::string out, err;
    EXPECT_EQ(RunToEnd(headless("0.1"), folder.Path(), {}, &out, &err), 2);
    EXPECT_NE(err.find("already playing from " + save), std::string::npos) << err;
    // The save tool would write under the game's feet: refused. It may read, and says what it reads.
    EXPECT_EQ(RunToEnd({MF_BINARY, "save", "set", "Coin", "float", "5", "--save-dir", save}, folder.Path(),
                       {}, &out, &err),
              4);
    EXPECT_NE(err.find("a game is playing from " + save), std::string::npos) << err;
    EXPECT_EQ(RunToEnd({MF_BINARY, "save", "list", "--save-dir", save}, folder.Path(), {}, &out, &err), 0);
    EXPECT_NE(err.find("a game is playing"), std::string::npos) << err;

    // Killed outright: nothing of it is left to hold the folder.
    ASSERT_TRUE(first->Signal(SIGKILL));
    ASSERT_TRUE(first->Wait());
    first.reset();
    EXPECT_EQ(RunToEnd(headless("0.1"), folder.Path(), {}, &out, &err), 0) << err;
    EXPECT_EQ(RunToEnd({MF_BINARY, "save", "set", "Coin", "float", "5", "--save-dir", save}, folder.Path(),
                       {}, &out, &err),
              0)
        << err;
}

// What stands in a file's place (a folder, a pipe) is refused at once and named, never waited on:
// a pipe would hold an ordinary open until someone wrote to it. Without a lock a second game could
// play over this one's progress, so the run does not start; the other files are side matters.
TEST(SaveFolder, WhatIsNotARegularFileIsRefusedAtOnceAndNamed) {
    struct Case {
        const char* file;
        bool pipe;          // a named pipe, else a folder
        int code;           // how the run ends
        const char* saying; // besides the file's name, on stderr
    };
    for (const Case c :
         {Case{"mergefront.lock", false, 2, "cannot lock the save folder"},
          Case{"mergefront.lock", true, 2, "cannot lock the save folder"},
          Case{"mergefront.log", true, 0, "terminal only"}, Case{"analytics.jsonl", true, 0, "log only"}}) {
        SCOPED_TRACE(std::string(c.file) + (c.pipe ? " as a pipe" : " as a folder"));
        TempFolder folder;
        const fs::path save = folder / "save";
        fs::create_directories(save);
        const fs::path file = save / c.file;
        if (c.pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            fs::create_directories(file);
        std::string out, err;
        const int code = RunToEnd({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds",
                                   "0.2", "--save-dir", save.string()},
                                  folder.Path(), {}, &out, &err);
        EXPECT_EQ(code, c.code) << err;
        EXPECT_NE(err.find(file.string() + " is not a regular file"), std::string::npos) << err;
        EXPECT_NE(err.find(c.saying), std::string::npos) << err;
    }
}

// The folder removed under a playing game: its saves would go into files no later run finds.
TEST(SaveFolder, AFolderDeletedWhileTheGamePlaysIsAFailedSave) {
    TempFolder folder;
    const fs::path save = folder / "save";
    ChildProcess game({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds", "100000000",
                       "--save-dir", save.string()},
                      folder / "game.out", folder / "game.err");
    ASSERT_TRUE(WaitFor([&] { return game.err().find("Playing headless") != std::string::npos; }))
        << game.err();
    fs::remove_all(save);
    ASSERT_TRUE(game.Signal(SIGTERM)); // quits as a player would: the game saves on its way out
    EXPECT_EQ(game.Wait(), 3) << game.err();
    EXPECT_NE(game.err().find("deleted or moved away"), std::string::npos) << game.err();
    EXPECT_NE(game.err().find("progress of this run was not kept"), std::string::npos) << game.err();
}

// A long-played game keeps one full log and the current one, and no more.
TEST(SaveFolder, TheLogIsKeptUnderItsLimit) {
    TempFolder folder;
    const fs::path save = folder / "save";
    fs::create_directories(save);
    {
        std::ofstream full(save / "mergefront.log");
        full << std::string((1 << 20) + 10, 'x');
    }
    std::string out, err;
    ASSERT_EQ(RunToEnd({MF_BINARY, "--scene", "game", "--headless", "--offline", "--seconds", "0.1",
                        "--save-dir", save.string()},
                       folder.Path(), {}, &out, &err),
              0)
        << err;
    EXPECT_EQ(fs::file_size(save / "mergefront.log.1"), (1u << 20) + 10) << "the full log is the older one";
    EXPECT_LT(fs::file_size(save / "mergefront.log"), 1u << 20);
    EXPECT_NE(ReadFile(save / "mergefront.log").find("Playing headless"), std::string::npos);
}
