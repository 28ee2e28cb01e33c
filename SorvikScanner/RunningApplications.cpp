/*
 * Matches running processes to desktop entries through three indexes built once, in the
 * constructor. An entry is filed under its Flatpak id, or under its program's file name and, where
 * it can be located, its real path. identifiers() then walks the process table, keeps the
 * processes of the one user and looks up what each reveals about its program in those indexes.
 * Processes are read afresh on each call, but the entries are not, so a newly installed
 * application needs a new object.
 */
#include "SorvikScanner/RunningApplications.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Resources.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sorvik {

namespace {

// Programs that start other programs: their names say nothing about the application.
constexpr std::array<std::string_view, 11> launchers{"sh",   "bash",   "dash",    "zsh",  "flatpak", "snap",
                                                     "perl", "python", "python3", "java", "gjs"};

// Only the file name counts, so "/usr/bin/python3" is a launcher like "python3", while
// "python3.11" is not.
bool isLauncher(std::string_view program) {
    const auto name = PathUtilities::lastComponent(program);
    return std::find(launchers.begin(), launchers.end(), name) != launchers.end();
}

std::optional<std::string> realPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, so it must be released with
    // free.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return std::string(real.get());
}

// The program as the shell would find it: a path as it is, a bare name in $PATH.
std::optional<std::string> locate(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return realPath(program);
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        // In "/usr/bin:/bin" the first colon is at 8 and start moves to 9; the next search finds
        // none and is cut to the size, 13, which yields "/bin" and ends the loop with start at 14.
        const auto end = std::min(folders.find(':', start), folders.size());
        const auto folder = folders.substr(start, end - start);
        start = end + 1;
        // Empty and relative parts of PATH depend on the current folder, so they are passed over.
        if (folder.empty() || folder.front() != '/')
            continue;
        const auto candidate = PathUtilities::appendingComponent(program, folder);
        if (::access(candidate.c_str(), X_OK) == 0)
            return realPath(candidate);
    }
    return std::nullopt;
}

std::optional<std::string> readLink(const std::string& path) {
    std::array<char, PATH_MAX> buffer{};
    const auto length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    // readlink cuts a long target without an error and adds no terminator, so a completely filled
    // buffer is treated as cut off.
    if (length <= 0 || static_cast<std::size_t>(length) == buffer.size())
        return std::nullopt;
    std::string target(buffer.data(), static_cast<std::size_t>(length));
    // The kernel marks an executable replaced since it started (an update) this way.
    if (target.ends_with(" (deleted)"))
        target.resize(target.size() - 10);
    return target;
}

std::optional<std::string> readSmallFile(const std::string& path) {
    try {
        return resources::readRegularFile(path, 64 * 1024);
    } catch (const std::system_error&) {
        // A process can end or deny access between the listing and this read; that counts as
        // having no data.
        return std::nullopt;
    }
}

bool isProcessFolder(std::string_view name) {
    // Process folders are named by their number, so "42" passes while "self" and "meminfo" do not.
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

RunningApplications::RunningApplications(const std::vector<DesktopEntry>& entries, std::string procRoot,
                                         uid_t user)
    : procRoot_(std::move(procRoot)), user_(user) {
    for (const auto& entry : entries)
        addEntry(entry);
}

void RunningApplications::addEntry(const DesktopEntry& entry) {
    if (entry.flatpak) {
        byFlatpak_[*entry.flatpak].push_back(entry.id);
        return;
    }
    // A malformed Exec names no program: that entry alone is never matched by one.
    const auto program = entry.program();
    // An entry filed under an interpreter such as python3 would be reported for any process
    // running that interpreter.
    if (!program || isLauncher(*program))
        return;
    byProgramName_[std::string(PathUtilities::lastComponent(*program))].push_back(entry.id);
    // The real path is checked again because a program with a name of its own may be a link to a
    // launcher; such an entry stays findable by name only.
    if (const auto located = locate(*program); located && !isLauncher(*located))
        byExecutable_[*located].push_back(entry.id);
}

std::set<std::string> RunningApplications::identifiers() const {
    std::set<std::string> found;
    std::error_code error;
    // With an error code passed in, neither opening nor advancing throws; a failure ends the walk
    // and the ids found so far are returned.
    for (std::filesystem::directory_iterator it(procRoot_, error), end; !error && it != end;
         it.increment(error))
        if (isProcessFolder(it->path().filename().string()))
            addProcess(it->path().string(), found);
    return found;
}

void RunningApplications::addProcess(const std::string& folder, std::set<std::string>& found) const {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || info.st_uid != user_)
        return;
    // Flatpak puts this file at the root of its sandbox, seen here through the process's root
    // link. Once it is found the function returns, since the executable's path would be one inside
    // the sandbox and could match an unrelated host program.
    if (const auto sandbox = readSmallFile(folder + "/root/.flatpak-info")) {
        if (const auto keys = DesktopEntry::keysOfGroup(*sandbox, "Application"))
            if (const auto name = keys->find("name"); name != keys->end())
                collect(byFlatpak_, name->second, found);
        return;
    }
    if (const auto executable = readLink(folder + "/exe")) {
        // The lookup by real path is the exact one; the lookup by name also reaches entries whose
        // program could not be located.
        collect(byExecutable_, *executable, found);
        collect(byProgramName_, PathUtilities::lastComponent(*executable), found);
    }
    if (const auto commandLine = readSmallFile(folder + "/cmdline"); commandLine && !commandLine->empty()) {
        // The arguments in cmdline are separated by null bytes, so building from c_str() keeps
        // just the first one.
        const std::string first = commandLine->c_str();
        if (!first.empty())
            collect(byProgramName_, PathUtilities::lastComponent(first), found);
    }
}

void RunningApplications::collect(const Index& index, std::string_view key, std::set<std::string>& found) {
    // Several processes of one application add the same ids, and the set keeps each once.
    if (const auto hit = index.find(key); hit != index.end())
        found.insert(hit->second.begin(), hit->second.end());
}

} // namespace sorvik
