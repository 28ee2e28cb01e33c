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
    // synced: a file in its place is replaced, a folder moved aside. Throws std::system_error,
    // nothing of the damaged file having moved.
    void begin(const Json& note) const;

    struct Finished {
        // Where the damaged file went; its companions ("-wal", "-journal") went beside it.
        std::string movedAside;
        Json note;
    };
    struct Outcome {
        // The swap that was begun, finished; none when none was.
        std::optional<Finished> finished;
        // The plan is gone, or what stands in its place is no plan, while a swap was under way: a
        // log moved aside without its file, or a fresh file beside what stands there. The fresh
        // file, which may hold the only copy of that log's rows, was moved aside rather than built
        // anew, and what the plan had to tell is lost.
        bool planLost = false;
    };
    // Finishes the swap that was begun, in this run or in one that was cut off. Something in the
    // plan's place that is no plan (a folder, a socket, a file larger than any plan or that the user
    // may not read, text that makes no sense) is passed over and moved aside; while a swap was under
    // way it stays instead, for the next plan to replace, so that an opening cut off before then
    // still sees the plan lost. Throws std::system_error, after which the next call goes on from the
    // step that failed: the complete fresh file is never given up.
    Outcome finish() const;

    // Forgets the plan, once what `finish` gave back has been passed on.
    void forget() const;

private:
    std::string planPath() const { return path_ + "-recovery"; }
    // None when there is no plan or what stands in its place is none.
    std::optional<Finished> readPlan() const;
    void writePlan(const std::string& text) const;
    Outcome passOverNoPlan() const;
    // A log or journal moved aside whose damaged file is not beside it: a swap went past its plan.
    // Also when the folder cannot be listed.
    bool movedLogLeft() const;
    void moveDamagedAside(const std::string& aside) const;
    void syncFolder() const;

    std::string path_;
};

} // namespace sorvik
