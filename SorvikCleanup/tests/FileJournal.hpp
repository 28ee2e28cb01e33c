// A cleanup journal that outlives its process, for the crash tests: every change is appended to a
// file as one JSON line and synced before the call returns, and opening the file replays it. A
// line cut short by a kill is ignored. `afterWrite` runs once each change is on disk.
#pragma once

#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"
#include "SorvikCore/Json.hpp"
#include "SorvikCore/UniqueFd.hpp"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace sorvik::testing {

class FileJournal final : public CleanupJournalRepository {
public:
    explicit FileJournal(const std::string& path, std::function<void()> afterWrite = {})
        : afterWrite_(std::move(afterWrite)) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            const auto json = Json::parse(line, nullptr, false);
            if (json.is_discarded())
                continue;
            if (json.contains("operation"))
                memory_.saveOperation(json["operation"].get<CleanupOperation>());
            else if (json.contains("entry"))
                memory_.saveEntry(json["entry"].get<CleanupJournalEntry>());
        }
        file_ = UniqueFd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
        if (!file_)
            throw std::runtime_error("cannot open the journal file");
    }

    void saveOperation(const CleanupOperation& operation) override {
        append(Json{{"operation", operation}});
        memory_.saveOperation(operation);
        written();
    }
    void updateOperation(const CleanupOperation& operation) override { saveOperation(operation); }
    void saveEntry(const CleanupJournalEntry& entry) override {
        append(Json{{"entry", entry}});
        memory_.saveEntry(entry);
        written();
    }
    std::vector<CleanupOperation> recentOperations(std::size_t limit) override {
        return memory_.recentOperations(limit);
    }
    std::vector<CleanupJournalEntry> entriesForOperation(const Uuid& id) override {
        return memory_.entriesForOperation(id);
    }
    std::vector<CleanupJournalEntry> entriesWithStatus(CleanupEntryStatus status) override {
        return memory_.entriesWithStatus(status);
    }

private:
    void append(const Json& json) {
        const auto line = json.dump() + "\n";
        if (::write(file_.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
            ::fsync(file_.get()) != 0)
            throw std::runtime_error("cannot write the journal file");
    }
    void written() {
        if (afterWrite_)
            afterWrite_();
    }

    InMemoryCleanupJournalRepository memory_;
    UniqueFd file_;
    std::function<void()> afterWrite_;
};

} // namespace sorvik::testing
