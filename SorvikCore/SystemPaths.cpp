/*
 * Works out the home folder, the account's names and the Trash folder from environment variables
 * and the user database. The home is settled once and shared, so a later change to HOME does not
 * move it. The names, the sandbox test and the Trash path are worked out again on each call, the
 * last falling back on the shared home.
 */
#include "SorvikCore/SystemPaths.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace sorvik::SystemPaths {

namespace {

// One field of the running user's entry in the user database; none when it is missing or empty.
std::optional<std::string> userDatabaseField(char* passwd::*field) {
    // sysconf gives -1 when the system names no size, and the buffer then starts at 16384 bytes.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error;
    // ERANGE means the entry did not fit. Doubling from 16384 reaches the last size tried, 1 MiB,
    // after six steps.
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // An unknown user is no error to getpwuid_r: it returns 0 and leaves found null.
    if (error != 0 || !found || !(found->*field) || (found->*field)[0] == '\0')
        return std::nullopt;
    // The field points into buffer, so it must be copied before the buffer goes.
    return std::string(found->*field);
}

} // namespace

std::string homeFolder(bool sandboxed, const char* homeVariable) {
    const bool variableNamesHome = homeVariable && homeVariable[0] == '/';
    if (!sandboxed && variableNamesHome)
        return PathUtilities::normalize(homeVariable);
    if (auto home = userDatabaseField(&passwd::pw_dir))
        return PathUtilities::normalize(*home);
    return variableNamesHome ? PathUtilities::normalize(homeVariable) : "/";
}

const std::string& realHomeURL() {
    static const std::string home = homeFolder(isSandboxed(), std::getenv("HOME"));
    return home;
}

std::string userName() {
    return userDatabaseField(&passwd::pw_name).value_or("");
}

std::string fullName() {
    return fullNameOf(userDatabaseField(&passwd::pw_gecos).value_or(""));
}

std::string fullNameOf(std::string_view comment) {
    auto name = comment.substr(0, comment.find(','));
    const auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    name.remove_prefix(first);
    // With "Ann  " the last non-space is at 2, so 5 - 1 - 2 = 2 characters go.
    name.remove_suffix(name.size() - 1 - name.find_last_not_of(' '));
    return std::string(name);
}

bool isSandboxed() {
    return std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr;
}

std::string trashFolderURL() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return PathUtilities::normalize(std::string(data) + "/Trash/files");
    return PathUtilities::appendingComponent(".local/share/Trash/files", realHomeURL());
}

} // namespace sorvik::SystemPaths
