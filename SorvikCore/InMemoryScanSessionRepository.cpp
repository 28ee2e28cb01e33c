/*
 * Keeps sessions, their nodes and their issues in three maps that share the session id as key and
 * one mutex. The maps are filled independently, so nodes or issues may be stored for an id that
 * has no session. Saving nodes adds to what is there, while saving issues replaces the list.
 * Pruning drops node sets only; the sessions and issues of older scans stay until they are
 * deleted.
 */
#include "SorvikCore/InMemoryScanSessionRepository.hpp"

#include <algorithm>
#include <unordered_set>

namespace sorvik {

void InMemoryScanSessionRepository::saveSession(const ScanSession& session) {
    const std::lock_guard lock(mutex_);
    sessionsByID_.insert_or_assign(session.id, session);
}

void InMemoryScanSessionRepository::updateSession(const ScanSession& session) {
    // Locking here as well would take the mutex twice, since saveSession locks it. An id not
    // stored yet is added.
    saveSession(session);
}

void InMemoryScanSessionRepository::saveNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID) {
    const std::lock_guard lock(mutex_);
    // Creates the set for a new id, even when the batch is empty. Batches merge by node id: 1 and
    // 2 followed by 2 and 3 leave 1, 2 and 3, with 2 taken from the second batch.
    auto& stored = nodesBySession_[sessionID];
    for (const auto& node : nodes)
        stored.insert_or_assign(node.id, node);
}

std::vector<PersistedNode> InMemoryScanSessionRepository::loadNodes(const Uuid& sessionID) {
    const std::lock_guard lock(mutex_);
    std::vector<PersistedNode> nodes;
    // Using find keeps a read from creating an empty set, as operator[] would.
    if (const auto found = nodesBySession_.find(sessionID); found != nodesBySession_.end()) {
        nodes.reserve(found->second.size());
        for (const auto& [id, node] : found->second)
            nodes.push_back(node);
    }
    return nodes;
}

void InMemoryScanSessionRepository::saveIssues(std::span<const ScanIssue> issues, const Uuid& sessionID) {
    const std::lock_guard lock(mutex_);
    issuesBySession_.insert_or_assign(sessionID, std::vector<ScanIssue>(issues.begin(), issues.end()));
}

std::vector<ScanIssue> InMemoryScanSessionRepository::loadIssues(const Uuid& sessionID) {
    const std::lock_guard lock(mutex_);
    const auto found = issuesBySession_.find(sessionID);
    return found == issuesBySession_.end() ? std::vector<ScanIssue>{} : found->second;
}

std::optional<ScanSession> InMemoryScanSessionRepository::loadSession(const Uuid& sessionID) {
    const std::lock_guard lock(mutex_);
    const auto found = sessionsByID_.find(sessionID);
    if (found == sessionsByID_.end())
        return std::nullopt;
    return found->second;
}

std::vector<ScanSession> InMemoryScanSessionRepository::recentSessions(std::size_t limit) {
    const std::lock_guard lock(mutex_);
    auto sessions = sessionsNewestFirst();
    // The min keeps resize from adding default sessions: limit 5 with 2 stored returns 2.
    sessions.resize(std::min(limit, sessions.size()));
    return sessions;
}

void InMemoryScanSessionRepository::deleteSession(const Uuid& sessionID) {
    const std::lock_guard lock(mutex_);
    // The three maps must be erased from together, or nodes and issues would remain under an id
    // without a session.
    sessionsByID_.erase(sessionID);
    nodesBySession_.erase(sessionID);
    issuesBySession_.erase(sessionID);
}

std::int64_t InMemoryScanSessionRepository::markUnfinishedSessionsInterrupted() {
    const std::lock_guard lock(mutex_);
    std::int64_t changed = 0;
    for (auto& [id, session] : sessionsByID_) {
        // Sessions in other states stay as they are, so a second call straight after the first
        // returns 0.
        if (session.state == ScanSessionState::inProgress) {
            session.state = ScanSessionState::interrupted;
            ++changed;
        }
    }
    return changed;
}

void InMemoryScanSessionRepository::pruneNodesKeepingLatest(std::size_t count) {
    const std::lock_guard lock(mutex_);
    // With count 2 and sessions started at 10, 20 and 30, the nodes of 20 and 30 stay. A count of
    // 0 drops every node set.
    const auto sessions = sessionsNewestFirst();
    std::unordered_set<Uuid> kept;
    for (std::size_t i = 0; i < std::min(count, sessions.size()); ++i)
        kept.insert(sessions[i].id);
    // Node sets of ids without a session are dropped as well.
    std::erase_if(nodesBySession_, [&](const auto& entry) { return !kept.contains(entry.first); });
}

void InMemoryScanSessionRepository::deleteAll() {
    const std::lock_guard lock(mutex_);
    sessionsByID_.clear();
    nodesBySession_.clear();
    issuesBySession_.clear();
}

// Takes no lock itself, so callers must already hold the mutex. It returns copies, which lets
// recentSessions shorten the list without touching the stored sessions.
std::vector<ScanSession> InMemoryScanSessionRepository::sessionsNewestFirst() const {
    std::vector<ScanSession> sessions;
    sessions.reserve(sessionsByID_.size());
    for (const auto& [id, session] : sessionsByID_)
        sessions.push_back(session);
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const ScanSession& a, const ScanSession& b) { return a.startedAt > b.startedAt; });
    return sessions;
}

} // namespace sorvik
