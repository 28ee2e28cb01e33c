/*
 * Exercises a repository that keeps scan sessions and, under each session's ID, its nodes and
 * issues. The three kinds of data follow different rules: sessions are overwritten by ID, nodes
 * are merged by node ID, and issues are replaced as a whole list. The tests then check listing,
 * interruption, pruning and deletion, which touch different parts of that data, and finally use
 * the repository from several threads at once. Helpers make minimal records, and nodes and
 * sessions are reduced to short keys for comparison.
 */
#include "SorvikCore/InMemoryScanSessionRepository.hpp"
#include "SorvikCore/NodeID.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace sorvik {
namespace {

// The session ID is random, so sessions with equal start times stay distinct records. The default
// is a completed session, which marking unfinished sessions leaves alone.
ScanSession sessionAt(double startedAt, ScanSessionState state = ScanSessionState::completed,
                      std::optional<Date> finishedAt = std::nullopt) {
    ScanSession session;
    session.id = Uuid::random();
    session.scope = ScanScope::make(ScanScopeKind::custom, "/data", std::nullopt, false, false, {}, 0);
    session.startedAt = Date{startedAt};
    session.finishedAt = finishedAt;
    session.state = state;
    return session;
}

// ID 0 is the root and gets the raw value that stands for no parent. Any other ID becomes a direct
// child of the root.
PersistedNode node(std::uint32_t id, std::string name) {
    PersistedNode row;
    row.id = id;
    row.parentID = id == 0 ? NodeID::absentRawValue : 0;
    row.name = std::move(name);
    return row;
}

ScanIssue issue(std::string path) {
    return ScanIssue{Uuid::random(), ScanIssue::Kind::permissionDenied, std::move(path), std::nullopt};
}

// Joins ID and name, as in "2:b3", so that one comparison checks order, merging and which version
// of a node survived.
std::vector<std::string> names(const std::vector<PersistedNode>& nodes) {
    std::vector<std::string> out;
    for (const auto& row : nodes)
        out.push_back(std::to_string(row.id) + ":" + row.name);
    return out;
}

std::vector<Uuid> ids(const std::vector<ScanSession>& sessions) {
    std::vector<Uuid> out;
    for (const auto& session : sessions)
        out.push_back(session.id);
    return out;
}

TEST(InMemoryScanSessionRepository, SavesAndOverwritesSessionsByID) {
    InMemoryScanSessionRepository repository;
    auto session = sessionAt(100, ScanSessionState::inProgress);
    EXPECT_FALSE(repository.loadSession(session.id));
    repository.saveSession(session);
    // Comparing the optional with a plain session also checks presence, since an empty optional
    // equals no value.
    EXPECT_EQ(repository.loadSession(session.id), session);
    session.state = ScanSessionState::completed;
    session.finishedAt = Date{200};
    session.summary.fileCount = 9;
    repository.updateSession(session);
    EXPECT_EQ(repository.loadSession(session.id), session);
    EXPECT_EQ(repository.recentSessions(10).size(), 1u);
}

TEST(InMemoryScanSessionRepository, NodesMergeByIDAndLoadInIDOrder) {
    InMemoryScanSessionRepository repository;
    const auto session = sessionAt(1);
    repository.saveSession(session);
    EXPECT_TRUE(repository.loadNodes(session.id).empty());
    repository.saveNodes(std::vector{node(3, "c"), node(1, "a"), node(2, "b")}, session.id);
    // Adds node 4 and writes node 2 twice. Nodes 1 and 3 from the first batch stay, and the last
    // version of node 2 in the batch wins.
    repository.saveNodes(std::vector{node(4, "d"), node(2, "b2"), node(2, "b3")}, session.id);
    EXPECT_EQ(names(repository.loadNodes(session.id)),
              (std::vector<std::string>{"1:a", "2:b3", "3:c", "4:d"}));

    const auto other = sessionAt(2);
    // This session was never saved, yet its nodes are accepted. Node ID 1 exists under both
    // sessions, so node IDs are unique only within a session.
    repository.saveNodes(std::vector{node(1, "other")}, other.id);
    EXPECT_EQ(names(repository.loadNodes(other.id)), (std::vector<std::string>{"1:other"}));
    EXPECT_EQ(repository.loadNodes(session.id).size(), 4u);
}

TEST(InMemoryScanSessionRepository, IssuesAreReplacedAsAWhole) {
    InMemoryScanSessionRepository repository;
    const auto session = sessionAt(1);
    EXPECT_TRUE(repository.loadIssues(session.id).empty());
    const std::vector first{issue("/a"), issue("/b")};
    repository.saveIssues(first, session.id);
    EXPECT_EQ(repository.loadIssues(session.id), first);
    const std::vector second{issue("/c")};
    // Unlike nodes, issues do not merge: "/a" and "/b" are gone after this call. Saving an empty
    // list is therefore how issues are cleared.
    repository.saveIssues(second, session.id);
    EXPECT_EQ(repository.loadIssues(session.id), second);
    repository.saveIssues({}, session.id);
    EXPECT_TRUE(repository.loadIssues(session.id).empty());
}

TEST(InMemoryScanSessionRepository, RecentSessionsNewestFirstUpToTheLimit) {
    InMemoryScanSessionRepository repository;
    const auto old = sessionAt(-50); // before the reference date is still a real date
    const auto middle = sessionAt(100);
    const auto newest = sessionAt(300);
    for (const auto& session : {middle, newest, old})
        repository.saveSession(session);
    // A limit of zero gives an empty list, and one above the number of sessions gives them all.
    const struct {
        std::size_t limit;
        std::vector<Uuid> expected;
    } cases[] = {
        {0, {}},
        {1, {newest.id}},
        {3, {newest.id, middle.id, old.id}},
        {50, {newest.id, middle.id, old.id}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(repository.recentSessions(c.limit)), c.expected) << c.limit;
}

TEST(InMemoryScanSessionRepository, UnfinishedSessionsAreMarkedInterruptedOnce) {
    InMemoryScanSessionRepository repository;
    const auto running = sessionAt(1, ScanSessionState::inProgress);
    // In progress but already carrying an end date. Marking must change just the state, keeping
    // this date and not inventing one for the session without it.
    const auto runningWithEnd = sessionAt(2, ScanSessionState::inProgress, Date{5});
    const auto done = sessionAt(3, ScanSessionState::completed, Date{9});
    for (const auto& session : {running, runningWithEnd, done})
        repository.saveSession(session);

    // The result is the number of sessions changed. The second call below finds none in progress
    // and returns 0, so repeating it is harmless.
    EXPECT_EQ(repository.markUnfinishedSessionsInterrupted(), 2);
    for (const auto& before : {running, runningWithEnd}) {
        auto expected = before;
        expected.state = ScanSessionState::interrupted;
        EXPECT_EQ(repository.loadSession(before.id), expected);
    }
    EXPECT_EQ(repository.loadSession(done.id), done);
    EXPECT_EQ(repository.markUnfinishedSessionsInterrupted(), 0);
}

TEST(InMemoryScanSessionRepository, PruningKeepsTheNodesOfTheNewestSessionsOnly) {
    const auto first = sessionAt(10);
    const auto second = sessionAt(20);
    const auto third = sessionAt(30);
    // Nodes get saved under this ID without a session. Such nodes never count among the newest
    // sessions, so pruning drops them even with room for nine.
    const Uuid orphan = Uuid::random();
    const struct {
        std::size_t count;
        std::vector<bool> keepsNodes; // first, second, third, orphan
    } cases[] = {
        {0, {false, false, false, false}},
        {1, {false, false, true, false}},
        {2, {false, true, true, false}},
        {9, {true, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Pruning is destructive, so each count starts from a freshly filled repository.
        InMemoryScanSessionRepository repository;
        for (const auto& session : {first, second, third}) {
            repository.saveSession(session);
            repository.saveNodes(std::vector{node(0, "/")}, session.id);
            repository.saveIssues(std::vector{issue("/x")}, session.id);
        }
        repository.saveNodes(std::vector{node(0, "/")}, orphan);
        repository.pruneNodesKeepingLatest(c.count);
        const Uuid all[] = {first.id, second.id, third.id, orphan};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(!repository.loadNodes(all[i]).empty(), c.keepsNodes[i]) << i;
        // Pruning discards nodes alone. Sessions and their issues stay, even with a count of 0.
        for (const auto& session : {first, second, third}) {
            EXPECT_TRUE(repository.loadSession(session.id));
            EXPECT_EQ(repository.loadIssues(session.id).size(), 1u);
        }
    }
}

TEST(InMemoryScanSessionRepository, DeletingRemovesSessionNodesAndIssues) {
    InMemoryScanSessionRepository repository;
    const auto kept = sessionAt(1);
    const auto gone = sessionAt(2);
    for (const auto& session : {kept, gone}) {
        repository.saveSession(session);
        repository.saveNodes(std::vector{node(0, "/")}, session.id);
        repository.saveIssues(std::vector{issue("/x")}, session.id);
    }
    // An unknown ID is ignored and leaves both sessions in place.
    repository.deleteSession(Uuid::random());
    EXPECT_EQ(repository.recentSessions(5).size(), 2u);

    repository.deleteSession(gone.id);
    EXPECT_FALSE(repository.loadSession(gone.id));
    EXPECT_TRUE(repository.loadNodes(gone.id).empty());
    EXPECT_TRUE(repository.loadIssues(gone.id).empty());
    EXPECT_EQ(repository.loadSession(kept.id), kept);
    EXPECT_EQ(repository.loadNodes(kept.id).size(), 1u);
    EXPECT_EQ(repository.loadIssues(kept.id).size(), 1u);
}

TEST(InMemoryScanSessionRepository, CallsFromManyThreadsAllTakeEffect) {
    InMemoryScanSessionRepository repository;
    const auto session = sessionAt(1, ScanSessionState::inProgress);
    repository.saveSession(session);
    constexpr std::uint32_t threads = 8;
    constexpr std::uint32_t batches = 50;
    std::vector<std::jthread> workers;
    for (std::uint32_t t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (std::uint32_t b = 0; b < batches; ++b) {
                // Gives each write its own node ID: thread 2 in batch 7 writes 2 * 50 + 7 = 107.
                // The IDs run from 0 to 399 without overlap, so a lost write shows up as a count
                // below 400.
                repository.saveNodes(std::vector{node(t * batches + b, "n")}, session.id);
                // These sessions are completed, so marking does not change them. They make the
                // session collection grow while other threads list and mark it.
                repository.saveSession(sessionAt(b));
                repository.recentSessions(3);
                repository.markUnfinishedSessionsInterrupted();
            }
        });
    // Destroying a jthread joins it, so all workers have finished before the checks below read the
    // repository.
    workers.clear();
    EXPECT_EQ(repository.loadNodes(session.id).size(), threads * batches);
    // Whichever worker marks first interrupts the session. No worker saves this session again, so
    // the state must hold.
    EXPECT_EQ(repository.loadSession(session.id)->state, ScanSessionState::interrupted);
}

} // namespace
} // namespace sorvik
