#include "SorvikPersistence/DamagedDatabaseSwap.hpp"

#include "SorvikCore/Resources.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikCore/UniqueFd.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sorvik {

namespace {

// The damaged file's companions first: the file's move is the last, whatever order a cut-off run
// left them in.
constexpr std::array companions{"-wal", "-journal", ""};
constexpr std::size_t planLimit = 64 * 1024;

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        throw std::system_error(errno, std::generic_category(), "rename " + SorvikLog::loggablePath(from));
}

// The first name `StoredFile::moveAside` would try at `when` under which nothing stands, with any
// of the suffixes.
std::string freeAsideName(const std::string& path, Date when, std::span<const char* const> suffixes) {
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const auto aside = StoredFile::asideName(path, when, attempt);
        if (std::ranges::none_of(suffixes, [&](const char* suffix) { return exists(aside + suffix); }))
            return aside;
    }
    throw std::system_error(EEXIST, std::generic_category(),
                            "no free name to move " + SorvikLog::loggablePath(path) + " aside");
}

} // namespace

void DamagedDatabaseSwap::begin(const Json& note) const {
    const auto aside = freeAsideName(path_, Date::now(), companions);
    writePlan(Json{{"aside", aside.substr(path_.size())}, {"note", note}}.dump());
}

// What stands in the plan's place is no plan, or `finish` would have finished it, but it may be all
// that tells the next opening that a swap lost its plan: the plan takes its place in one step. A
// file is replaced; a folder cannot be, so the plan is written under the name the folder is to go
// to, and the two exchange names.
void DamagedDatabaseSwap::writePlan(const std::string& text) const {
    const auto plan = planPath();
    if (!isFolder(plan)) {
        StoredFile::writeAtomically(plan, text);
        return;
    }
    const auto aside = freeAsideName(plan, Date::now(), std::array{""});
    StoredFile::writeAtomically(aside, text);
    if (::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, plan.c_str(), RENAME_EXCHANGE) != 0)
        throw std::system_error(errno, std::generic_category(), "exchange " + SorvikLog::loggablePath(plan));
    syncFolder();
}

DamagedDatabaseSwap::Outcome DamagedDatabaseSwap::finish() const {
    const auto fresh = freshPath();
    auto plan = readPlan();
    if (!plan) {
        // Builds that wrote no plan moved the damaged file aside only once the fresh one was complete.
        if (!exists(path_) && exists(fresh)) {
            renameNoReplace(fresh, path_);
            syncFolder();
        }
        return passOverNoPlan();
    }
    if (exists(fresh)) {
        moveDamagedAside(plan->movedAside);
        renameNoReplace(fresh, path_);
        syncFolder();
        SorvikLog::persistence.error("Damaged database moved aside to " +
                                     SorvikLog::loggablePath(plan->movedAside));
    } else if (!exists(plan->movedAside)) {
        // Neither the fresh file nor the damaged one where the plan says: nothing of it to finish.
        forget();
        return {};
    }
    return {.finished = std::move(plan)};
}

// A swap that went past its plan may have moved the damaged file's log aside: then the fresh file
// alone holds that log's rows, and building it anew from the file left would lose them. With
// nothing in the plan's place and no log moved aside, a fresh file is one whose build was cut off
// before its plan was written, and is built anew; beside something that may have replaced the plan,
// it is kept too.
DamagedDatabaseSwap::Outcome DamagedDatabaseSwap::passOverNoPlan() const {
    const bool standing = exists(planPath());
    const bool fresh = exists(freshPath());
    if (!movedLogLeft() && !(standing && fresh)) {
        if (standing) {
            const auto aside = StoredFile::moveAside(planPath());
            syncFolder();
            SorvikLog::persistence.error("What stood in the recovery plan's place was moved aside to " +
                                         SorvikLog::loggablePath(aside));
        }
        return {};
    }
    if (fresh) {
        const auto kept = StoredFile::moveAside(freshPath());
        syncFolder();
        SorvikLog::persistence.error("The recovery's plan is lost; its fresh file was kept aside as " +
                                     SorvikLog::loggablePath(kept));
    }
    return {.finished = std::nullopt, .planLost = true};
}

// A folder that cannot be listed cannot tell, and what may hold rows is kept.
bool DamagedDatabaseSwap::movedLogLeft() const {
    const std::filesystem::path database(path_);
    const auto asidePrefix = database.filename().string() + ".bad-";
    auto folder = database.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    for (std::filesystem::directory_iterator item(folder, error), end; item != end; item.increment(error)) {
        const auto name = item->path().filename().string();
        if (!name.starts_with(asidePrefix))
            continue;
        for (const std::string_view suffix : {"-wal", "-journal"})
            if (name.ends_with(suffix) &&
                !exists((folder / name.substr(0, name.size() - suffix.size())).string()))
                return true;
    }
    if (error)
        SorvikLog::persistence.error("The database's folder could not be listed: " + error.message());
    return bool(error);
}

// Not synced: a crash that brings the plan back makes the next opening tell of the recovery again,
// which is better than not at all.
void DamagedDatabaseSwap::forget() const {
    if (::unlink(planPath().c_str()) != 0 && errno != ENOENT)
        SorvikLog::persistence.error("The recovery's plan could not be removed: " +
                                     std::error_code(errno, std::generic_category()).message());
}

// A plan that cannot be read for a reason other than its absence or its not being one stops the
// opening, to be tried again; what reads but makes no sense was not written here, nor was what the
// user may not read, our plan being written readable by the user.
std::optional<DamagedDatabaseSwap::Finished> DamagedDatabaseSwap::readPlan() const {
    std::string text;
    try {
        text = resources::readRegularFile(planPath(), planLimit);
    } catch (const std::system_error& error) {
        const auto code = error.code().value();
        if (code == ENOENT)
            return std::nullopt;
        // Not a file (a socket opens as a device without a driver), a link, larger than any plan, or
        // not the user's to read.
        if (code != EINVAL && code != ENXIO && code != ELOOP && code != EFBIG && code != EACCES &&
            code != EPERM)
            throw;
        SorvikLog::persistence.error(std::string("What stands in the recovery plan's place is no plan: ") +
                                     error.what());
        return std::nullopt;
    }
    try {
        const auto plan = Json::parse(text);
        json::requireObject(plan, "recovery plan");
        const auto suffix = plan.at("aside").get<std::string>();
        if (!suffix.starts_with(".bad-") || suffix.find('/') != std::string::npos)
            throw DecodingError("the damaged file's name is not one of ours");
        return Finished{path_ + suffix, plan.at("note")};
    } catch (const std::exception& error) {
        SorvikLog::persistence.error(std::string("The recovery's plan makes no sense: ") + error.what());
        return std::nullopt;
    }
}

void DamagedDatabaseSwap::moveDamagedAside(const std::string& aside) const {
    for (const char* suffix : companions)
        if (const auto from = path_ + suffix; exists(from)) {
            renameNoReplace(from, aside + suffix);
            syncFolder();
        }
    // Rebuilt from the log whenever it is needed.
    ::unlink((path_ + "-shm").c_str());
}

void DamagedDatabaseSwap::syncFolder() const {
    auto folder = std::filesystem::path(path_).parent_path().string();
    if (folder.empty())
        folder = ".";
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd || ::fsync(fd.get()) != 0)
        throw std::system_error(errno, std::generic_category(), "fsync " + SorvikLog::loggablePath(folder));
}

} // namespace sorvik
