// Where the running user's places are, and who the user is: the real home folder, the account name
// and the full name, whether the process is sandboxed, and the user's Trash folder. Paths are
// normalised and have no trailing "/".
#pragma once

#include <string>
#include <string_view>

namespace sorvik::SystemPaths {

// The real user's home folder, homeFolder for this process's environment; computed once per
// process, on first use from any thread.
const std::string& realHomeURL();

// Outside the sandbox an absolute $HOME (`homeVariable`, null when unset), as every desktop program
// reads it; inside the sandbox, where it may name the container, the user database's home. Either
// way the other source when the first has none, else "/".
std::string homeFolder(bool sandboxed, const char* homeVariable);

// The running user's account name from the user database; empty when it has none.
std::string userName();
// The running user's full name from the user database, fullNameOf its comment field; empty when it
// has none.
std::string fullName();
// The full name in an account's comment field, which may add the office and telephones after
// commas: the text before the first comma, without the spaces around it.
std::string fullNameOf(std::string_view comment);

// True while the environment holds APP_SANDBOX_CONTAINER_ID, whatever its value; read on every call.
bool isSandboxed();

// The home Trash's files folder: $XDG_DATA_HOME/Trash/files when XDG_DATA_HOME is an absolute path,
// else ~/.local/share/Trash/files. Computed on every call; the folder need not exist.
std::string trashFolderURL();

} // namespace sorvik::SystemPaths
