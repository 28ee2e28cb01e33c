// Puts a complete fresh database file in the place of a damaged one in steps that a crash may cut
// off after any of them: a plan, written before anything moves, names where the damaged files go,
// and whoever opens the database next finishes from the step that was reached. The damaged file's
// log goes aside with it under the same name, so SQLite reads them together and never replays it
// into the fresh file; the folder is synced after every step.
#pragma once

#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>

namespace sorvik {

class DamagedDatabaseSwap {
public:
    // For the database file at `path`.
    explicit DamagedDatabaseSwap(std::string path) : path_(std::move(path)) {}

    // Where the fresh file is built ("<name>-fresh"). It counts as complete once `begin` returned;
    // before that a cut-off build leaves it for the next build to remove.
    std::string freshPath() const { return path_ + "-fresh"; }

    // Records the plan, with `note` for `finish` to give back, once the fresh file is complete and
    // synced. Throws std::system_error, nothing having moved.
    void begin(const Json& note) const;

    struct Finished {
        // Where the damaged file went; its companions ("-wal", "-journal") went beside it.
        std::string movedAside;
        Json note;
    };
    // Finishes the swap that was begun, in this run or in one that was cut off; none when no swap
    // was begun. Throws std::system_error, after which the next call goes on from the step that
    // failed: the complete fresh file is never given up.
    std::optional<Finished> finish() const;

    // Forgets the plan, once what `finish` gave back has been passed on.
    void forget() const;

private:
    std::string planPath() const { return path_ + "-recovery"; }
    std::optional<Finished> readPlan() const;
    void moveDamagedAside(const std::string& aside) const;
    void syncFolder() const;

    std::string path_;
};

} // namespace sorvik
