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

void renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        throw std::system_error(errno, std::generic_category(), "rename " + SorvikLog::loggablePath(from));
}

} // namespace

void DamagedDatabaseSwap::begin(const Json& note) const {
    const auto when = Date::now();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const auto aside = StoredFile::asideName(path_, when, attempt);
        if (std::ranges::none_of(companions, [&](const char* suffix) { return exists(aside + suffix); })) {
            const Json plan{{"aside", aside.substr(path_.size())}, {"note", note}};
            StoredFile::writeAtomically(planPath(), plan.dump());
            return;
        }
    }
    throw std::system_error(EEXIST, std::generic_category(), "no free name to move the damaged file aside");
}

std::optional<DamagedDatabaseSwap::Finished> DamagedDatabaseSwap::finish() const {
    const auto fresh = freshPath();
    auto plan = readPlan();
    if (!plan) {
        // Builds that wrote no plan moved the damaged file aside only once the fresh one was complete.
        if (!exists(path_) && exists(fresh)) {
            renameNoReplace(fresh, path_);
            syncFolder();
        }
        return std::nullopt;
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
        return std::nullopt;
    }
    return plan;
}

// Not synced: a crash that brings the plan back makes the next opening tell of the recovery again,
// which is better than not at all.
void DamagedDatabaseSwap::forget() const {
    if (::unlink(planPath().c_str()) != 0 && errno != ENOENT)
        SorvikLog::persistence.error("The recovery's plan could not be removed: " +
                                     std::error_code(errno, std::generic_category()).message());
}

// A plan that cannot be read for a reason other than its absence stops the opening, to be tried
// again; one that reads but makes no sense was not written here and is passed over.
std::optional<DamagedDatabaseSwap::Finished> DamagedDatabaseSwap::readPlan() const {
    std::string text;
    try {
        text = resources::readRegularFile(planPath(), planLimit);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory)
            return std::nullopt;
        throw;
    }
    try {
        const auto plan = Json::parse(text);
        json::requireObject(plan, "recovery plan");
        const auto suffix = plan.at("aside").get<std::string>();
        if (!suffix.starts_with(".bad-") || suffix.find('/') != std::string::npos)
            throw DecodingError("the damaged file's name is not one of ours");
        return Finished{path_ + suffix, plan.at("note")};
    } catch (const std::exception& error) {
        SorvikLog::persistence.error(std::string("The recovery's plan makes no sense and is passed over: ") +
                                     error.what());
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
