#pragma once
// `mergefront save ...`: reads and edits the save store, for testing and support.
//   list                 every entry as KEY<TAB>TYPE<TAB>VALUE, sorted by key
//   get KEY              the value alone
//   set KEY TYPE VALUE   TYPE is bool, int, float, ulong, string, datetime or vector3
//   delete KEY
// Exit codes: 0 done, 1 no such key (get, delete), 2 bad usage, a VALUE that is not of TYPE or a
// save folder that does not exist, 3 the store could not be opened or written, 4 a game is playing
// from the folder (set and delete wait for it to close; list and get read, with a note). Nothing is
// opened or changed before the words are checked, and reading creates no file.
#include <ostream>
#include <string>
#include <vector>

namespace mf {
// args are the words after "save"; the caller has already taken --save-dir out of them.
int RunSaveCommand(const std::vector<std::string>& args, const std::string& saveDir, std::ostream& out,
                   std::ostream& err);
} // namespace mf
