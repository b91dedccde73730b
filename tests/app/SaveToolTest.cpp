/*
 * Runs the save command in-process against a throwaway folder and checks its exit code, its output
 * and its error text. Each test goes through one helper that swaps the terminal's streams for
 * string streams, and some also open the save store directly, to plant entries or to see how the
 * tool stored them. Exit 0 means done, 1 an absent key, 2 words the tool could not accept.
 */
#include "app/SaveTool.h"

#include "platform/storage/SaveStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using mf::test::TempFolder;

namespace {
struct ToolRun {
    int code;
    std::string out, err;
};

ToolRun Save(const TempFolder& folder, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = mf::RunSaveCommand(args, folder.String(), out, err);
    return {code, out.str(), err.str()};
}
} // namespace

TEST(SaveTool, SetThenGetGivesTheSameTextForEveryType) {
    TempFolder folder;
    struct Case {
        const char *type, *text, *shown;
    };
    // The shown text may differ from the typed one: "-540, 1.5,3e-5" loses its space and comes
    // back as "-540,1.5,3e-05". The int and ulong cases sit at the end of their ranges, and "-0"
    // must keep its sign.
    for (Case c : {Case{"bool", "true", "true"}, Case{"int", "-2147483648", "-2147483648"},
                   Case{"float", "0.1", "0.1"}, Case{"float", "-0", "-0"},
                   Case{"ulong", "18446744073709551615", "18446744073709551615"},
                   Case{"string", "Nema zombija", "Nema zombija"}, Case{"string", "", ""},
                   Case{"datetime", "2026-12-23T08:30:00Z", "2026-12-23T08:30:00Z"},
                   Case{"vector3", "-540, 1.5,3e-5", "-540,1.5,3e-05"}}) {
        // Cases of one type share a key, so the later one overwrites: Key_string holds "Nema
        // zombija", then the empty string, which must still be found and print as a bare newline
        // with exit 0.
        const std::string key = std::string("Key_") + c.type;
        ToolRun set = Save(folder, {"set", key, c.type, c.text});
        ASSERT_EQ(set.code, 0) << c.type << " " << c.text << ": " << set.err;
        ToolRun get = Save(folder, {"get", key});
        EXPECT_EQ(get.code, 0);
        EXPECT_EQ(get.out, std::string(c.shown) + "\n") << c.type;
    }
    auto store = mf::SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    // The fallback 0 differs from the expected number, so a failed load fails here too.
    EXPECT_EQ(store->LoadULong("Key_ulong").ValueOr(0), 18446744073709551615u)
        << "the tool saves typed values";
    EXPECT_EQ(store->LoadInt("Key_bool").error, mf::LoadError::WrongType);
}

TEST(SaveTool, ListShowsOneSortedLinePerEntry) {
    TempFolder folder;
    {
        // The block ends this handle's life before the tool lists the folder.
        auto store = mf::SaveStore::Open(folder.String());
        ASSERT_TRUE(store);
        store->SaveFloat("Coin", 20000.0f);
        store->SaveInt("Diamonds", 10);
        store->SaveVector3("SpawnerZombiePosition0", {540.0f, -12.5f, 0.0f});
        // A raw newline or tab would break the one-line, tab-separated format, so the list must
        // show them as \n and \t.
        store->SaveString("LastTime", "line one\nline\ttwo");
        store->SaveBool("TutorialIsFinished", false);
        store->SaveDateTime("ExperiedTimeForADS", mf::DateTime::MinValue());
    }
    ToolRun list = Save(folder, {"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "Coin\tfloat\t20000\n"
                        "Diamonds\tint\t10\n"
                        "ExperiedTimeForADS\tdatetime\t0001-01-01T00:00:00Z\n"
                        "LastTime\tstring\tline one\\nline\\ttwo\n"
                        "SpawnerZombiePosition0\tvector3\t540,-12.5,0\n"
                        "TutorialIsFinished\tbool\tfalse\n");
}

TEST(SaveTool, DeleteRemovesAndAnAbsentKeyIsExitOne) {
    TempFolder folder;
    ASSERT_EQ(Save(folder, {"set", "Diamonds", "int", "10"}).code, 0);
    EXPECT_EQ(Save(folder, {"delete", "Diamonds"}).code, 0);
    // The entry went with the delete above, so a second delete must report the key just as get
    // does.
    for (const char* command : {"get", "delete"}) {
        ToolRun r = Save(folder, {command, "Diamonds"});
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_NE(r.err.find("Diamonds"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(SaveTool, BadUsageIsExitTwoNamesTheProblemAndTouchesNothing) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        const char* named; // what the message must point at
    };
    // Numbers are refused just outside their type: 2147483648 is one more than the largest 32-bit
    // int, and 1e40 is beyond a float's range of about 3.4e38.
    const std::vector<Case> cases = {
        {{}, "missing command"},
        {{"frobnicate"}, "frobnicate"},
        {{"list", "extra"}, "extra"},
        {{"get"}, "KEY"},
        {{"get", "a", "b"}, "KEY"},
        {{"set", "k", "int"}, "KEY TYPE VALUE"},
        {{"set", "k", "integer", "5"}, "integer"},
        {{"set", "k", "int", "5x"}, "5x"},
        {{"set", "k", "int", "2147483648"}, "2147483648"},
        {{"set", "k", "ulong", "-1"}, "-1"},
        {{"set", "k", "float", "1e40"}, "1e40"},
        {{"set", "k", "bool", "yes"}, "yes"},
        {{"set", "k", "vector3", "1,2"}, "1,2"},
        {{"set", "k", "vector3", "1,2,3,4"}, "1,2,3,4"},
        {{"set", "k", "datetime", "tomorrow"}, "tomorrow"},
    };
    for (const Case& c : cases) {
        ToolRun r = Save(folder, c.args);
        EXPECT_EQ(r.code, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
    // All cases share one fresh folder, so this single check covers every one of them.
    EXPECT_FALSE(std::filesystem::exists(folder / "save.db"))
        << "nothing is opened before the words are checked";
}
