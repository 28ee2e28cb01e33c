// The scan-session store used when the database cannot be opened: everything lives in memory for
// the run. One mutex serialises the calls, so any thread may use it.
#pragma once

#include "SorvikCore/ScanSessionRepository.hpp"

#include <map>
#include <mutex>
#include <unordered_map>

namespace sorvik {

class InMemoryScanSessionRepository final : public ScanSessionRepository {
public:
    void saveSession(const ScanSession& session) override;
    void updateSession(const ScanSession& session) override;
    void saveNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID) override;
    std::vector<PersistedNode> loadNodes(const Uuid& sessionID) override;
    void saveIssues(std::span<const ScanIssue> issues, const Uuid& sessionID) override;
    std::vector<ScanIssue> loadIssues(const Uuid& sessionID) override;
    std::optional<ScanSession> loadSession(const Uuid& sessionID) override;
    std::vector<ScanSession> recentSessions(std::size_t limit) override;
    void deleteSession(const Uuid& sessionID) override;
    std::int64_t markUnfinishedSessionsInterrupted() override;
    void pruneNodesKeepingLatest(std::size_t count) override;

    // Forgets every session with its nodes and issues, as erasing the database's tables does.
    void deleteAll();

private:
    // Sessions sorted by start, newest first; the caller holds the lock.
    std::vector<ScanSession> sessionsNewestFirst() const;

    std::mutex mutex_;
    std::unordered_map<Uuid, ScanSession> sessionsByID_;
    // Ordered by node id, the order loadNodes returns.
    std::unordered_map<Uuid, std::map<std::uint32_t, PersistedNode>> nodesBySession_;
    std::unordered_map<Uuid, std::vector<ScanIssue>> issuesBySession_;
};

} // namespace sorvik
