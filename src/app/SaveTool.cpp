/*
 * Carries out one save command: the words are checked first, then the folder, then whether a game
 * holds it, and only then is the store opened, so a mistyped command touches nothing. Results go
 * to `out` alone, while complaints and notes go to `err`, which keeps a listing fit for piping.
 * Edits keep the folder's lock until they return; reads only test it. Failing steps print their
 * own message, and the command then leaves with the matching exit code.
 */
#include "app/SaveTool.h"

#include "platform/storage/SaveFolderLock.h"
#include "platform/storage/SaveStore.h"

#include <filesystem>
#include <system_error>

namespace mf {
namespace {
// RunSaveCommand returns these as they are, and SaveTool.h lists their meanings, so the two must
// stay in step.
constexpr int Done = 0;
constexpr int NoSuchKey = 1;
constexpr int BadUsage = 2;
constexpr int StoreFailed = 3;
constexpr int GamePlaying = 4;

// The type words are spelled out by hand here, while ParseValueType decides what is accepted: a
// new type has to be added to this text and to ValueHint.
constexpr const char* Usage = "usage: mergefront save list | get KEY | set KEY TYPE VALUE | delete KEY"
                              " [--save-dir DIR]\n"
                              "  TYPE: bool, int, float, ulong, string, datetime, vector3\n";

// Hands back the exit code so that a caller can report and leave in a single return.
int UsageError(std::ostream& err, const std::string& problem) {
    err << "mergefront save: " << problem << "\n" << Usage;
    return BadUsage;
}

// One entry per line, so a tab or line break inside a key or a string must not start a new field.
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // The backslash is doubled so that the output stays unambiguous: a real tab prints as \t,
        // while a backslash followed by the letter t prints as \\t.
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// There is no default case, so a compiler that warns about unhandled enumerators can point here
// when a type is added.
std::string ValueHint(ValueType type) {
    switch (type) {
    case ValueType::Bool:
        return "true or false";
    case ValueType::Int:
        return "a whole number from -2147483648 to 2147483647";
    case ValueType::Float:
        return "a number such as 1.5, -2e3, inf or nan";
    case ValueType::ULong:
        return "a whole number from 0 to 18446744073709551615";
    case ValueType::String:
        return "any text";
    case ValueType::DateTime:
        return "a UTC date-time such as 2026-12-23T08:30:00Z";
    case ValueType::Vector3:
        return "three numbers as x,y,z";
    }
    return "";
}

// On failure the message is already printed when null comes back; the caller only has to return
// StoreFailed.
std::unique_ptr<SaveStore> OpenStore(const std::string& saveDir, std::ostream& err) {
    auto store = SaveStore::Open(saveDir);
    if (!store) err << "mergefront save: cannot open the save store in " << saveDir << "\n";
    return store;
}

// A game playing from the folder saves over whatever the tool writes, and holds values it has not
// saved yet. Writes wait until it has closed (the folder's lock is held while they run); reads go
// ahead and say so.
bool RefuseWhilePlaying(const std::string& saveDir, std::unique_ptr<SaveFolderLock>& lock,
                        std::ostream& err) {
    SaveFolderLock::Outcome outcome = SaveFolderLock::Outcome::Failed;
    std::string why;
    lock = SaveFolderLock::Take(saveDir, outcome, why);
    // Only a lock that another holder has refuses the edit. With any other outcome the edit goes
    // ahead.
    if (outcome != SaveFolderLock::Outcome::Busy) return false;
    err << "mergefront save: a game is playing from " << saveDir
        << "; close it first, or it would save over this change\n";
    return true;
}

// Never stops the read. The note goes to `err` so that it cannot be mistaken for an entry.
void NoteWhilePlaying(const std::string& saveDir, std::ostream& err) {
    if (SaveFolderLock::Taken(saveDir))
        err << "mergefront save: note: a game is playing from " << saveDir
            << "; what it has not saved yet is not shown\n";
}

// Reading a save that was never written finds nothing, and creates nothing either.
bool StoreFileExists(const std::string& saveDir) {
    // With an error code the check does not throw; a path that cannot be examined counts as having
    // no store.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(saveDir) / SaveStore::FileName, ec);
}
} // namespace

int RunSaveCommand(const std::vector<std::string>& args, const std::string& saveDir, std::ostream& out,
                   std::ostream& err) {
    if (args.empty()) return UsageError(err, "missing command");
    const std::string& command = args[0];
    // Counts the words after the command, so `get KEY` gives 1. The empty check above must come
    // first, or this unsigned subtraction would wrap.
    const size_t words = args.size() - 1;
    // The tool works on a save that is there; a folder that is not is a mistyped --save-dir, and
    // making it would only hide the mistake.
    auto noFolder = [&] {
        std::error_code ec;
        if (std::filesystem::is_directory(saveDir, ec)) return false;
        err << "mergefront save: --save-dir: there is no save folder " << saveDir << "\n";
        return true;
    };

    if (command == "list") {
        if (words != 0) return UsageError(err, "list takes no arguments, got '" + args[1] + "'");
        if (noFolder()) return BadUsage;
        NoteWhilePlaying(saveDir, err);
        // A save never written is an empty listing and a success here, while get and delete answer
        // NoSuchKey for it.
        if (!StoreFileExists(saveDir)) return Done;
        auto store = OpenStore(saveDir, err);
        if (!store) return StoreFailed;
        for (const SaveEntry& entry : store->ListEntries())
            out << Escaped(entry.key) << '\t' << ValueTypeName(TypeOf(entry.value)) << '\t'
                << Escaped(ValueToText(entry.value)) << '\n';
        return Done;
    }

    if (command == "get" || command == "delete") {
        if (words != 1) return UsageError(err, command + " takes exactly one KEY");
        const std::string& key = args[1];
        if (noFolder()) return BadUsage;
        // Declared ahead of `store`, so it is destroyed after it and the store closes before the
        // lock goes. For get it stays null.
        std::unique_ptr<SaveFolderLock> lock;
        if (command == "delete") {
            if (RefuseWhilePlaying(saveDir, lock, err)) return GamePlaying;
        } else {
            NoteWhilePlaying(saveDir, err);
        }
        if (!StoreFileExists(saveDir)) {
            err << "mergefront save: no entry '" << key << "' (no save store in " << saveDir << " yet)\n";
            return NoSuchKey;
        }
        auto store = OpenStore(saveDir, err);
        if (!store) return StoreFailed;
        // Asked separately so that a missing key (exit code 1) is told apart from an entry that is
        // there but fails to load (exit code 3).
        if (!store->KeyExists(key)) {
            err << "mergefront save: no entry '" << key << "'\n";
            return NoSuchKey;
        }
        if (command == "delete") {
            if (store->DeleteKey(key)) return Done;
            err << "mergefront save: could not delete '" << key << "'\n";
            return StoreFailed;
        }
        LoadResult<SaveValue> loaded = store->Load(key);
        if (!loaded) {
            err << "mergefront save: entry '" << key << "' cannot be read\n";
            return StoreFailed;
        }
        // Not passed through Escaped as in the listing: the value stands alone, with no
        // neighbouring field to protect.
        out << ValueToText(loaded.value) << '\n';
        return Done;
    }

    if (command == "set") {
        if (words != 3) return UsageError(err, "set takes KEY TYPE VALUE");
        const std::string& key = args[1];
        // The type comes first because the value is read according to it. Both are settled before
        // the folder is looked at, so a bad value takes no lock and opens no store.
        const auto type = ParseValueType(args[2]);
        if (!type) return UsageError(err, "unknown TYPE '" + args[2] + "'");
        const auto value = ValueFromText(*type, args[3]);
        if (!value)
            return UsageError(err, "'" + args[3] + "' is not a " + ValueTypeName(*type) +
                                       " value (expected " + ValueHint(*type) + ")");
        if (noFolder()) return BadUsage;
        std::unique_ptr<SaveFolderLock> lock;
        if (RefuseWhilePlaying(saveDir, lock, err)) return GamePlaying;
        // Unlike the other commands, set does not ask whether the store file exists: the first
        // entry may be written to a folder that has none yet.
        auto store = OpenStore(saveDir, err);
        if (!store) return StoreFailed;
        if (store->Save(key, *value)) return Done;
        err << "mergefront save: could not save '" << key << "'\n";
        return StoreFailed;
    }

    return UsageError(err, "unknown command '" + command + "'");
}
} // namespace mf
