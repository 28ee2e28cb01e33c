// Storage of scan sessions, the tree nodes stored for each session and each session's issue
// samples. Implementations may be called from any thread; a failing one throws its own error.
#pragma once

#include "SorvikCore/PersistedNode.hpp"
#include "SorvikCore/ScanIssue.hpp"
#include "SorvikCore/ScanSession.hpp"
#include "SorvikCore/Uuid.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sorvik {

// Callers keep what the first save fixes (a session's id and start time) in every later save, and
// save a session before its nodes and issues. Every list write takes effect whole or not at all.
class ScanSessionRepository {
public:
    virtual ~ScanSessionRepository() = default;

    // Inserts the session or overwrites the one stored under its id.
    virtual void saveSession(const ScanSession& session) = 0;
    // The same insert-or-overwrite, used for every later write of a session.
    virtual void updateSession(const ScanSession& session) = 0;
    // Inserts each node under its id or replaces the one stored there; the session's other nodes stay.
    virtual void saveNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID) = 0;
    // Every stored node of the session, ascending by id.
    virtual std::vector<PersistedNode> loadNodes(const Uuid& sessionID) = 0;
    // The same nodes handed to `visit` a run at a time, in order, so that a caller building from
    // them never holds them all; a run may be empty. `visit` must not call the repository, and what
    // it throws ends the reading and reaches the caller.
    virtual void visitNodes(const Uuid& sessionID,
                            const std::function<void(std::span<const PersistedNode> nodes)>& visit) {
        visit(loadNodes(sessionID));
    }
    // Replaces the session's whole list of issues.
    virtual void saveIssues(std::span<const ScanIssue> issues, const Uuid& sessionID) = 0;
    virtual std::vector<ScanIssue> loadIssues(const Uuid& sessionID) = 0;
    virtual std::optional<ScanSession> loadSession(const Uuid& sessionID) = 0;
    // At most `limit` sessions, newest start first.
    virtual std::vector<ScanSession> recentSessions(std::size_t limit) = 0;
    // Removes the session with its nodes and issues; an unknown id changes nothing.
    virtual void deleteSession(const Uuid& sessionID) = 0;
    // Turns every session in progress into an interrupted one, leaving all else as stored; returns
    // how many changed.
    virtual std::int64_t markUnfinishedSessionsInterrupted() = 0;
    // Keeps the nodes of the `count` sessions that started last and removes every other stored
    // node; sessions and issues stay.
    virtual void pruneNodesKeepingLatest(std::size_t count) = 0;
};

} // namespace sorvik
