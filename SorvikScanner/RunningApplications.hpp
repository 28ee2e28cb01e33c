// Which desktop applications run now, read from /proc: the processes of one user, each matched to
// the desktop entries that start its program, by the program's real path or file name, or to the
// entry of its Flatpak application when it runs in a Flatpak sandbox. Read anew on every call, so
// a caller polls it; never fails.
#pragma once

#include "SorvikScanner/DesktopEntry.hpp"

#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace sorvik {

class RunningApplications {
public:
    // `entries` are the installed applications (DesktopEntryFolders::installedApplications);
    // `procRoot` and `user` are the process table and whose processes count.
    explicit RunningApplications(const std::vector<DesktopEntry>& entries, std::string procRoot = "/proc",
                                 uid_t user = ::getuid());

    // The ids of the entries whose application runs now, spelled as the entries spell them.
    std::set<std::string> identifiers() const;

private:
    using Index = std::map<std::string, std::vector<std::string>, std::less<>>;

    void addEntry(const DesktopEntry& entry);
    void addProcess(const std::string& folder, std::set<std::string>& found) const;
    static void collect(const Index& index, std::string_view key, std::set<std::string>& found);

    std::string procRoot_;
    uid_t user_;
    Index byExecutable_;  // real path of the program → ids
    Index byProgramName_; // file name of the program → ids
    Index byFlatpak_;     // Flatpak application id → ids
};

} // namespace sorvik
