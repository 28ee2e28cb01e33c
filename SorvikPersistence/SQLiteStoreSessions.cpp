// Scan sessions, their nodes and their issues.
#include "SorvikCore/Json.hpp"
#include "SorvikCore/PageMapping.hpp"
#include "SorvikCore/Processors.hpp"
#include "SorvikCore/SorvikLog.hpp"
#include "SorvikPersistence/DatabaseFile.hpp"
#include "SorvikPersistence/SQLiteError.hpp"
#include "SorvikPersistence/SQLiteStore.hpp"
#include "SorvikPersistence/SQLiteTransaction.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace sorvik {

namespace {

const std::string upsertSessionSQL =
    "INSERT INTO scan_session (id, started_at, finished_at, state, scope_json, summary_json, volume_json, "
    "rule_catalog_version)\n"
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)\n"
    "ON CONFLICT(id) DO UPDATE SET finished_at = excluded.finished_at, state = excluded.state,\n"
    "    scope_json = excluded.scope_json, summary_json = excluded.summary_json, volume_json = "
    "excluded.volume_json,\n"
    "    rule_catalog_version = excluded.rule_catalog_version";

const std::string insertNodeColumns =
    "INSERT OR REPLACE INTO scan_node (session_id, id, parent_id, name, flags, state, logical_size, "
    "allocated_size,\n"
    "    file_count, directory_count, child_count, modified, newest_modified, accessed, created, "
    "file_identifier,\n"
    "    rule_index, category, safety, confidence, traits, markers)\n";
const std::string insertNodeSQL =
    insertNodeColumns + "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
                        "?18, ?19, ?20, ?21, ?22)";

// The parameters of one node after the shared session id.
constexpr int nodeParameters = 21;
// A large save inserts this many nodes per step: each step and reset costs about as much as binding
// a whole row, so one step for many rows takes a large part off the cost of a scan's first save.
constexpr std::size_t nodesPerStatement = 32;

// The node rows of one statement share ?1, the session id; row r binds ?(2 + 21r) to ?(22 + 21r).
std::string insertNodesSQL(std::size_t rows) {
    std::string sql = insertNodeColumns + "VALUES ";
    for (std::size_t row = 0; row < rows; ++row) {
        sql += row == 0 ? "(?1" : ", (?1";
        for (int column = 0; column < nodeParameters; ++column)
            sql += ", ?" + std::to_string(2 + static_cast<int>(row) * nodeParameters + column);
        sql += ")";
    }
    return sql;
}

const std::string insertNodeRunSQL = insertNodesSQL(nodesPerStatement);

const std::string selectNodeColumns =
    "SELECT id, parent_id, name, flags, state, logical_size, allocated_size, file_count, directory_count, "
    "child_count,\n"
    "    modified, newest_modified, accessed, created, file_identifier, rule_index, category, safety, "
    "confidence, traits, markers\n";
const std::string selectNodesSQL = selectNodeColumns + "FROM scan_node WHERE session_id = ?1 ORDER BY id";
const std::string countNodesSQL = "SELECT count(*) FROM scan_node WHERE session_id = ?1";
const std::string selectNodeRangeSQL =
    selectNodeColumns + "FROM scan_node WHERE session_id = ?1 AND id BETWEEN ?2 AND ?3 ORDER BY id";

// Two subqueries, so that each reads one end of the session's index instead of all its rows.
const std::string nodeIDRangeSQL = "SELECT (SELECT min(id) FROM scan_node WHERE session_id = ?1), "
                                   "(SELECT max(id) FROM scan_node WHERE session_id = ?1)";
// Ids further apart than this are never shared among readers.
constexpr std::int64_t readNodesSpanLimit = std::int64_t{1} << 24;
// A large session is read on several connections at once, decoding the rows being most of a
// restore: one for every this many ids.
constexpr std::int64_t nodesPerReader = 65536;
constexpr std::int64_t maximumReaders = 8;

// The ids of a session's rows, from its smallest to its largest.
struct NodeIDRange {
    std::int64_t first = 0;
    std::int64_t last = 0;

    // The count of ids from first to last, or none beyond readNodesSpanLimit.
    std::optional<std::int64_t> span() const {
        const auto distance = static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first);
        if (distance >= static_cast<std::uint64_t>(readNodesSpanLimit))
            return std::nullopt;
        return static_cast<std::int64_t>(distance) + 1;
    }
};

const std::string deleteIssuesSQL = "DELETE FROM scan_issue WHERE session_id = ?1";
const std::string insertIssueSQL =
    "INSERT OR REPLACE INTO scan_issue (session_id, id, kind, path, detail) VALUES (?1, ?2, ?3, ?4, ?5)";
const std::string selectIssuesSQL = "SELECT id, kind, path, detail FROM scan_issue WHERE session_id = ?1";

const std::string selectSessionColumns = "SELECT id, started_at, finished_at, state, scope_json, "
                                         "summary_json, volume_json, rule_catalog_version\n";
const std::string selectSessionSQL = selectSessionColumns + "FROM scan_session WHERE id = ?1";
const std::string selectRecentSessionsSQL =
    selectSessionColumns + "FROM scan_session ORDER BY started_at DESC LIMIT ?1";

const std::string deleteSessionSQL = "DELETE FROM scan_session WHERE id = ?1";
const std::string markInterruptedSQL = "UPDATE scan_session SET state = ?1 WHERE state = ?2";
const std::string pruneNodesSQL =
    "DELETE FROM scan_node WHERE session_id NOT IN (SELECT id FROM scan_session "
    "ORDER BY started_at DESC LIMIT ?1)";

template <class T> std::optional<T> decodeBlob(const std::optional<std::string>& bytes) {
    if (!bytes)
        return std::nullopt;
    try {
        return json::parse(*bytes).get<T>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The row read by a session query, or none when its id, state or scope cannot be understood.
std::optional<ScanSession> decodeSessionRow(const SQLiteStatement& row) {
    const auto idText = row.text(0);
    const auto id = idText ? Uuid::parse(*idText) : std::nullopt;
    if (!id)
        return std::nullopt;
    const auto stateText = row.text(3);
    const auto state = stateText ? scanSessionStateFromRawValue(*stateText) : std::nullopt;
    if (!state)
        return std::nullopt;
    auto scope = decodeBlob<ScanScope>(row.blob(4));
    if (!scope)
        return std::nullopt;
    ScanSession session;
    session.id = *id;
    session.state = *state;
    session.scope = std::move(*scope);
    session.summary = decodeBlob<ScanSummary>(row.blob(5)).value_or(ScanSummary{});
    session.volume = decodeBlob<VolumeInfo>(row.blob(6));
    session.startedAt = Date{row.real(1)};
    if (!row.isNull(2))
        session.finishedAt = Date{row.real(2)};
    session.ruleCatalogVersion = row.integer(7);
    return session;
}

// Binds the node to ?2 to ?22, each moved up by `shift` for a later row of a multi-row insert.
void bindNode(SQLiteStatement& statement, const PersistedNode& node, int shift = 0) {
    const auto bindInteger = [&](int index, std::int64_t value) {
        statement.bindInteger(index + shift, value);
    };
    const auto bindReal = [&](int index, double value) { statement.bindReal(index + shift, value); };
    bindInteger(2, node.id);
    bindInteger(3, node.parentID);
    statement.bindBorrowedText(4 + shift, node.name);
    bindInteger(5, node.flags.rawValue);
    bindInteger(6, rawValue(node.state));
    bindInteger(7, node.logicalSize);
    bindInteger(8, node.allocatedSize);
    bindInteger(9, node.fileCount);
    bindInteger(10, node.directoryCount);
    bindInteger(11, node.childCount);
    bindReal(12, node.modified);
    bindReal(13, node.newestModified);
    bindReal(14, node.accessed);
    bindReal(15, node.created);
    bindInteger(16, static_cast<std::int64_t>(node.fileIdentifier));
    bindInteger(17, node.classification.ruleIndex);
    bindInteger(18, storageCode(node.classification.category));
    bindInteger(19, rawValue(node.classification.safety));
    bindInteger(20, node.classification.confidencePercent);
    bindInteger(21, node.classification.traits.rawValue);
    bindInteger(22, node.markers.rawValue);
}

// Integers are cut to their field's width; an unknown state reads as partial, an unknown safety as
// unknown, an unknown category code as the unknown category.
PersistedNode decodeNodeRow(const SQLiteStatement& row) {
    const auto u32 = [&](int column) { return static_cast<std::uint32_t>(row.integer(column)); };
    const auto u16 = [&](int column) { return static_cast<std::uint16_t>(row.integer(column)); };
    const auto u8 = [&](int column) { return static_cast<std::uint8_t>(row.integer(column)); };
    PersistedNode node;
    node.id = u32(0);
    node.parentID = u32(1);
    node.name = row.text(2).value_or("");
    node.flags = NodeFlags(u16(3));
    node.state = scanStateFromRawValue(u8(4)).value_or(ScanState::partial);
    node.logicalSize = row.integer(5);
    node.allocatedSize = row.integer(6);
    node.fileCount = static_cast<std::int32_t>(u32(7));
    node.directoryCount = static_cast<std::int32_t>(u32(8));
    node.childCount = static_cast<std::int32_t>(u32(9));
    node.modified = row.real(10);
    node.newestModified = row.real(11);
    node.accessed = row.real(12);
    node.created = row.real(13);
    node.fileIdentifier = static_cast<std::uint64_t>(row.integer(14));
    node.classification.ruleIndex = u16(15);
    node.classification.category = fileCategoryFromStorageCode(u8(16));
    node.classification.safety = safetyLevelFromRawValue(u8(17)).value_or(SafetyLevel::unknown);
    node.classification.confidencePercent = u8(18);
    node.classification.traits = ClassificationTraits(u8(19));
    node.markers = ProjectMarkers(u32(20));
    return node;
}

std::optional<NodeIDRange> nodeIDRange(SQLiteConnection& connection, const std::string& session) {
    auto statement = connection.prepare(nodeIDRangeSQL);
    statement.bindText(1, session);
    if (!statement.step() || statement.isNull(0) || statement.isNull(1))
        return std::nullopt;
    return NodeIDRange{statement.integer(0), statement.integer(1)};
}

// None when the session is small or its ids far apart, or when a connection cannot be opened: its
// rows are then read on the store's own connection.
std::vector<std::unique_ptr<SQLiteConnection>> openNodeReaders(const std::string& path,
                                                               const NodeIDRange& range) {
    const auto span = range.span();
    if (!span)
        return {};
    const auto count = std::min({*span / nodesPerReader, maximumReaders, availableProcessors()});
    std::vector<std::unique_ptr<SQLiteConnection>> readers;
    try {
        for (std::int64_t reader = 0; reader < count; ++reader)
            readers.push_back(DatabaseFile::open(path, SQLiteConnection::Access::readOnly));
    } catch (const SQLiteError& error) {
        SorvikLog::persistence.error("Reading the nodes on one connection: " + error.message());
        readers.clear();
    }
    return readers;
}

// Takes a run of rows, and may move them away.
using NodeRuns = std::function<void(std::vector<PersistedNode>& rows)>;

// The rows read on the store's own connection are handed over in runs of this many.
constexpr std::size_t rowsPerRun = 4096;
// The ids of one run when several connections read at once.
constexpr std::int64_t idsPerRun = 4096;

// Reads a large session on several connections at once and hands its rows over a run of ids at a
// time, in id order. Reader i reads runs i, i + n, i + 2n… in one read transaction, so its rows
// hold together whatever another program writes meanwhile, and stays at most two runs per reader
// ahead of the run handed over: the rows read but not handed over stay a few runs, whatever the
// session's size.
class NodeRunReading {
public:
    NodeRunReading(std::span<const std::unique_ptr<SQLiteConnection>> readers, const std::string& session,
                   const NodeIDRange& range, std::int64_t span)
        : readers_(readers), session_(session), range_(range),
          runCount_(static_cast<std::size_t>((span + idsPerRun - 1) / idsPerRun)),
          slots_(2 * readers.size()) {}

    // Hands every run to `take`; throws the first error of a reader, or what `take` throws.
    void handOver(const NodeRuns& take) {
        {
            std::vector<std::jthread> threads;
            // Destroyed before the threads are joined, also when `take` throws.
            const StopOnLeaving stop(*this);
            for (std::size_t index = 0; index < readers_.size(); ++index)
                threads.emplace_back([this, index] { read(index); });
            std::vector<PersistedNode> rows;
            for (std::size_t run = 0; run < runCount_ && next(run, rows); ++run)
                take(rows);
        }
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    struct Slot {
        std::vector<PersistedNode> rows;
        bool filled = false;
    };

    class StopOnLeaving {
    public:
        explicit StopOnLeaving(NodeRunReading& reading) : reading_(reading) {}
        StopOnLeaving(const StopOnLeaving&) = delete;
        StopOnLeaving& operator=(const StopOnLeaving&) = delete;
        ~StopOnLeaving() {
            {
                const std::lock_guard lock(reading_.mutex_);
                reading_.stopped_ = true;
            }
            reading_.changed_.notify_all();
        }

    private:
        NodeRunReading& reading_;
    };

    // Swaps the run's rows into `rows`, waiting for them; false once a reader failed.
    bool next(std::size_t run, std::vector<PersistedNode>& rows) {
        {
            std::unique_lock lock(mutex_);
            auto& slot = slots_[run % slots_.size()];
            changed_.wait(lock, [&] { return failure_ || slot.filled; });
            if (failure_)
                return false;
            std::swap(rows, slot.rows);
            slot.filled = false;
            handedOver_ = run + 1;
        }
        changed_.notify_all();
        return true;
    }

    void read(std::size_t index) {
        try {
            auto& reader = *readers_[index];
            const SQLiteTransaction transaction(reader, SQLiteTransaction::Kind::reading);
            std::vector<PersistedNode> rows;
            for (auto run = index; run < runCount_; run += readers_.size()) {
                if (!waitForRoom(run))
                    return;
                readRun(reader, run, rows);
                {
                    const std::lock_guard lock(mutex_);
                    auto& slot = slots_[run % slots_.size()];
                    std::swap(slot.rows, rows);
                    slot.filled = true;
                }
                changed_.notify_all();
            }
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                if (!failure_)
                    failure_ = std::current_exception();
            }
            changed_.notify_all();
        }
    }

    // False when the reading stopped first.
    bool waitForRoom(std::size_t run) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || run < handedOver_ + slots_.size(); });
        return !stopped_;
    }

    void readRun(SQLiteConnection& reader, std::size_t run, std::vector<PersistedNode>& rows) const {
        const auto first = range_.first + static_cast<std::int64_t>(run) * idsPerRun;
        auto statement = reader.prepare(selectNodeRangeSQL);
        statement.bindText(1, session_);
        statement.bindInteger(2, first);
        statement.bindInteger(3, std::min(first + idsPerRun - 1, range_.last));
        rows.clear();
        while (statement.step())
            rows.push_back(decodeNodeRow(statement));
    }

    std::span<const std::unique_ptr<SQLiteConnection>> readers_;
    const std::string& session_;
    const NodeIDRange range_;
    const std::size_t runCount_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // The runs in flight, run r in slot r % size; the mutex guards them and the state below.
    std::vector<Slot> slots_;
    std::size_t handedOver_ = 0; // runs
    bool stopped_ = false;
    std::exception_ptr failure_;
};

// None for a row whose kind is not a known case name; a lost id is replaced by a new one.
std::optional<ScanIssue> decodeIssueRow(const SQLiteStatement& row) {
    const auto kindText = row.text(1);
    const auto kind = kindText ? scanIssueKindFromRawValue(*kindText) : std::nullopt;
    if (!kind)
        return std::nullopt;
    const auto idText = row.text(0);
    const auto id = idText ? Uuid::parse(*idText) : std::nullopt;
    return ScanIssue{id.value_or(Uuid::random()), *kind, row.text(2).value_or(""), row.text(3)};
}

} // namespace

void SQLiteStore::saveSession(const ScanSession& session) {
    perform([&] {
        sessionInUse_ = true;
        upsertSession(session);
    });
}

void SQLiteStore::updateSession(const ScanSession& session) {
    saveSession(session);
}

void SQLiteStore::saveNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID) {
    perform([&] { insertNodes(nodes, sessionID); });
}

std::vector<PersistedNode> SQLiteStore::loadNodes(const Uuid& sessionID) {
    return perform([&] {
        // Room is made for the rows there are, never for the span of their ids: one damaged id
        // would otherwise reserve gigabytes for a handful of rows.
        auto counting = connection_->prepare(countNodesSQL);
        counting.bindText(1, sessionID.string());
        std::vector<PersistedNode> nodes;
        PageMapping::reserveMapped(nodes,
                                   counting.step() ? static_cast<std::size_t>(counting.integer(0)) : 0);
        selectNodes(sessionID, [&nodes](std::vector<PersistedNode>& rows) {
            nodes.insert(nodes.end(), std::make_move_iterator(rows.begin()),
                         std::make_move_iterator(rows.end()));
        });
        sessionInUse_ = true;
        return nodes;
    });
}

void SQLiteStore::visitNodes(const Uuid& sessionID,
                             const std::function<void(std::span<const PersistedNode> nodes)>& visit) {
    perform([&] {
        selectNodes(sessionID, [&visit](std::vector<PersistedNode>& rows) { visit(rows); });
        sessionInUse_ = true;
    });
}

void SQLiteStore::saveIssues(std::span<const ScanIssue> issues, const Uuid& sessionID) {
    perform([&] { replaceIssues(issues, sessionID); });
}

std::vector<ScanIssue> SQLiteStore::loadIssues(const Uuid& sessionID) {
    return perform([&] { return selectIssues(sessionID); });
}

std::optional<ScanSession> SQLiteStore::loadSession(const Uuid& sessionID) {
    return perform([&] { return selectSession(sessionID); });
}

std::vector<ScanSession> SQLiteStore::recentSessions(std::size_t limit) {
    return perform([&] { return selectRecentSessions(limit); });
}

void SQLiteStore::deleteSession(const Uuid& sessionID) {
    perform([&] {
        auto statement = connection_->prepare(deleteSessionSQL);
        statement.bindText(1, sessionID.string());
        statement.step();
    });
}

std::int64_t SQLiteStore::markUnfinishedSessionsInterrupted() {
    return perform([&] {
        auto statement = connection_->prepare(markInterruptedSQL);
        statement.bindText(1, rawValue(ScanSessionState::interrupted));
        statement.bindText(2, rawValue(ScanSessionState::inProgress));
        statement.step();
        return connection_->changes();
    });
}

void SQLiteStore::pruneNodesKeepingLatest(std::size_t count) {
    perform([&] {
        auto statement = connection_->prepare(pruneNodesSQL);
        statement.bindCount(1, count);
        statement.step();
    });
}

// The conflict clause updates the row in place: the start time stays as first saved, and the
// session's nodes and issues, which a replaced row would take with it, stay.
void SQLiteStore::upsertSession(const ScanSession& session) {
    // Encoded first, so a failure writes nothing.
    const std::string scope = json::dump(Json(session.scope));
    const std::string summary = json::dump(Json(session.summary));
    const auto volume = session.volume ? std::optional(json::dump(Json(*session.volume))) : std::nullopt;
    auto statement = connection_->prepare(upsertSessionSQL);
    statement.bindText(1, session.id.string());
    statement.bindReal(2, session.startedAt.secondsSinceReference);
    statement.bindOptionalReal(
        3, session.finishedAt ? std::optional(session.finishedAt->secondsSinceReference) : std::nullopt);
    statement.bindText(4, rawValue(session.state));
    statement.bindOptionalBlob(5, scope);
    statement.bindOptionalBlob(6, summary);
    statement.bindOptionalBlob(7, volume);
    statement.bindInteger(8, session.ruleCatalogVersion);
    statement.step();
}

void SQLiteStore::insertNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID) {
    if (nodes.empty())
        return;
    // In id order the rows go to the end of the session's index, or to one place after another in
    // it, instead of seeking back and forth for the folders changed again since the last save. Keys
    // of id and position sort as plain integers, and a later row of the same id still comes after,
    // and replaces, an earlier one.
    std::vector<std::uint64_t> keys;
    keys.reserve(nodes.size());
    for (std::size_t position = 0; position < nodes.size(); ++position)
        keys.push_back(std::uint64_t{nodes[position].id} << 32 | position);
    std::ranges::sort(keys);
    std::vector<const PersistedNode*> ordered;
    ordered.reserve(nodes.size());
    for (const auto key : keys)
        ordered.push_back(&nodes[key & 0xFFFFFFFF]);
    const auto session = sessionID.string();
    const SQLiteCheckpointer::Pause pause(checkpointer_.get());
    SQLiteTransaction transaction(*connection_);
    std::size_t done = 0;
    if (ordered.size() >= nodesPerStatement) {
        auto statement = connection_->prepare(insertNodeRunSQL);
        statement.bindText(1, session);
        for (; ordered.size() - done >= nodesPerStatement; done += nodesPerStatement) {
            for (std::size_t row = 0; row < nodesPerStatement; ++row)
                bindNode(statement, *ordered[done + row], static_cast<int>(row) * nodeParameters);
            statement.step();
            statement.reset();
        }
    }
    if (done < ordered.size()) {
        auto statement = connection_->prepare(insertNodeSQL);
        statement.bindText(1, session);
        for (std::size_t row = done; row < ordered.size(); ++row) {
            bindNode(statement, *ordered[row]);
            statement.step();
            statement.reset();
        }
    }
    transaction.commit();
}

void SQLiteStore::selectNodes(const Uuid& sessionID, const NodeRuns& take) {
    const auto session = sessionID.string();
    const auto range = nodeIDRange(*connection_, session);
    if (!range)
        return;
    const auto readers =
        path_ ? openNodeReaders(*path_, *range) : std::vector<std::unique_ptr<SQLiteConnection>>{};
    if (readers.size() >= 2) {
        NodeRunReading(readers, session, *range, *range->span()).handOver(take);
        return;
    }
    auto statement = connection_->prepare(selectNodesSQL);
    statement.bindText(1, session);
    std::vector<PersistedNode> rows;
    while (statement.step()) {
        rows.push_back(decodeNodeRow(statement));
        if (rows.size() == rowsPerRun) {
            take(rows);
            rows.clear();
        }
    }
    if (!rows.empty())
        take(rows);
}

void SQLiteStore::replaceIssues(std::span<const ScanIssue> issues, const Uuid& sessionID) {
    const auto session = sessionID.string();
    SQLiteTransaction transaction(*connection_);
    {
        auto statement = connection_->prepare(deleteIssuesSQL);
        statement.bindText(1, session);
        statement.step();
    }
    {
        auto statement = connection_->prepare(insertIssueSQL);
        statement.bindText(1, session);
        for (const auto& issue : issues) {
            statement.bindText(2, issue.id.string());
            statement.bindText(3, rawValue(issue.kind));
            statement.bindText(4, issue.path);
            statement.bindOptionalText(5, issue.detail);
            statement.step();
            statement.reset();
        }
    }
    transaction.commit();
}

std::vector<ScanIssue> SQLiteStore::selectIssues(const Uuid& sessionID) {
    auto statement = connection_->prepare(selectIssuesSQL);
    statement.bindText(1, sessionID.string());
    std::vector<ScanIssue> issues;
    while (statement.step())
        if (auto issue = decodeIssueRow(statement))
            issues.push_back(std::move(*issue));
    return issues;
}

std::optional<ScanSession> SQLiteStore::selectSession(const Uuid& sessionID) {
    auto statement = connection_->prepare(selectSessionSQL);
    statement.bindText(1, sessionID.string());
    return statement.step() ? decodeSessionRow(statement) : std::nullopt;
}

std::vector<ScanSession> SQLiteStore::selectRecentSessions(std::size_t limit) {
    auto statement = connection_->prepare(selectRecentSessionsSQL);
    statement.bindCount(1, limit);
    std::vector<ScanSession> sessions;
    while (statement.step())
        if (auto session = decodeSessionRow(statement))
            sessions.push_back(std::move(*session));
    return sessions;
}

} // namespace sorvik
