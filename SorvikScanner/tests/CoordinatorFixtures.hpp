// Repositories and enumerators that let the coordinator and run tests watch and steer a scan: a
// store that records every write and fails the ones asked of it, and a listing that can pause.
#pragma once

#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/RuleCatalog.hpp"
#include "SorvikCore/InMemoryScanSessionRepository.hpp"
#include "SorvikScanner/BulkFileEnumerator.hpp"
#include "SorvikScanner/MetadataCollector.hpp"
#include "SorvikScanner/ScanCoordinator.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvik::testing {

inline constexpr std::string_view diskFull = "The disk is full.";

// An in-memory store that keeps the state of every session write and each saved batch of nodes,
// and throws for the writes it is told to fail.
class RecordingRepository final : public ScanSessionRepository {
public:
    // 1-based numbers of the saveNodes calls that fail.
    std::set<int> failingNodeSaves;
    bool failSessions = false;
    bool failIssues = false;

    void saveSession(const ScanSession& session) override {
        recordSession(session);
        store_.saveSession(session);
    }
    void updateSession(const ScanSession& session) override {
        recordSession(session);
        store_.updateSession(session);
    }
    void saveNodes(std::span<const PersistedNode> nodes, const Uuid& sessionID) override {
        {
            const std::lock_guard lock(mutex_);
            ++nodeSaves_;
            changed_.notify_all();
            if (failingNodeSaves.contains(nodeSaves_))
                throw std::runtime_error(std::string(diskFull) + " (save " + std::to_string(nodeSaves_) +
                                         ")");
            batches_.push_back(nodes.size());
        }
        store_.saveNodes(nodes, sessionID);
    }
    std::vector<PersistedNode> loadNodes(const Uuid& sessionID) override {
        return store_.loadNodes(sessionID);
    }
    void saveIssues(std::span<const ScanIssue> issues, const Uuid& sessionID) override {
        if (failIssues)
            throw std::runtime_error(std::string(diskFull) + " (issues)");
        store_.saveIssues(issues, sessionID);
    }
    std::vector<ScanIssue> loadIssues(const Uuid& sessionID) override { return store_.loadIssues(sessionID); }
    std::optional<ScanSession> loadSession(const Uuid& sessionID) override {
        return store_.loadSession(sessionID);
    }
    std::vector<ScanSession> recentSessions(std::size_t limit) override {
        return store_.recentSessions(limit);
    }
    void deleteSession(const Uuid& sessionID) override { store_.deleteSession(sessionID); }
    std::int64_t markUnfinishedSessionsInterrupted() override {
        return store_.markUnfinishedSessionsInterrupted();
    }
    void pruneNodesKeepingLatest(std::size_t count) override { store_.pruneNodesKeepingLatest(count); }

    // The state of each session write, in order.
    std::vector<ScanSessionState> sessionStates() const {
        const std::lock_guard lock(mutex_);
        return states_;
    }
    // The size of each batch of nodes stored, in order.
    std::vector<std::size_t> batches() const {
        const std::lock_guard lock(mutex_);
        return batches_;
    }
    // Waits (at most 10 s) until saveNodes has been called `count` times, failed calls included.
    void waitForNodeSaves(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return nodeSaves_ >= count; });
    }

private:
    void recordSession(const ScanSession& session) {
        const std::lock_guard lock(mutex_);
        if (failSessions)
            throw std::runtime_error(std::string(diskFull) + " (session)");
        states_.push_back(session.state);
    }

    InMemoryScanSessionRepository store_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int nodeSaves_ = 0;
    std::vector<std::size_t> batches_;
    std::vector<ScanSessionState> states_;
};

// The real listing, after a call of `before` with the folder's path on the listing thread.
class SteeredEnumerator final : public FileEnumerator {
public:
    std::function<void(const std::string&)> before = [](const std::string&) {};

    ListingOutcome listDirectory(const std::string& path, const std::optional<FileSystemIdentity>& expected,
                                 const Visitor& visit) const override {
        before(path);
        return real_.listDirectory(path, expected, visit);
    }

private:
    BulkFileEnumerator real_;
};

// The real listing, with each entry named in `refused` reported as that system error instead of
// being examined, as when the system refuses one entry of a folder it lists.
class RefusingEnumerator final : public FileEnumerator {
public:
    explicit RefusingEnumerator(std::map<std::string, int> refused) : refused_(std::move(refused)) {}

    ListingOutcome listDirectory(const std::string& path, const std::optional<FileSystemIdentity>& expected,
                                 const Visitor& visit) const override {
        return real_.listDirectory(path, expected, [&](const RawEntry& entry) {
            const auto found = refused_.find(entry.name);
            if (found == refused_.end()) {
                visit(entry);
                return;
            }
            auto refused = entry;
            refused.assignError(found->second, entry.type, entry.fileIdentifier);
            visit(refused);
        });
    }

private:
    std::map<std::string, int> refused_;
    BulkFileEnumerator real_;
};

inline ClassificationEngine builtInClassifier() {
    return ClassificationEngine("/nonexistent-home", RuleCatalog::builtIn());
}

inline ScanCoordinator
coordinator(std::shared_ptr<ScanSessionRepository> repository,
            std::shared_ptr<const FileEnumerator> enumerator = std::make_shared<BulkFileEnumerator>(),
            std::chrono::steady_clock::duration interval = std::chrono::milliseconds(5),
            ClassificationEngine classifier = builtInClassifier()) {
    return ScanCoordinator(std::move(repository), std::move(classifier), std::move(enumerator),
                           MetadataCollector(), interval, 1);
}

inline ScanScope scopeOf(const std::string& root, std::vector<std::string> exclusions = {},
                         std::int64_t threshold = 0) {
    return ScanScope::make(ScanScopeKind::custom, root, std::nullopt, false, false, std::move(exclusions),
                           threshold);
}

} // namespace sorvik::testing
