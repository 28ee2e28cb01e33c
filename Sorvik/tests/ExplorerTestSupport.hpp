// What the explorer and inspector tests share: a catalogue of two rules for the home folder of the
// listed trees, and a refiner that holds every verdict until the test lets it pass.
#pragma once

#include "ListedTrees.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sorvik::testing {

inline ClassificationRule::Fields ruleFields(std::string id, std::string pattern, FileCategory category,
                                             SafetyLevel safety, RuleScope scope) {
    const std::vector<std::string> paths{std::move(pattern)};
    return {.id = std::move(id),
            .priority = 500,
            .match = RuleMatch(paths, KindFilter::anyItem, {}, {}, {}, 0, {}),
            .category = category,
            .safety = safety,
            .confidence = 0.9,
            .action = RecommendedAction::moveToTrash,
            .scope = scope,
            .reproducible = true};
}

// The catalogue orders rules of equal priority by identifier.
inline constexpr std::uint16_t buildRule = 1;
inline constexpr std::uint16_t cacheRule = 2;

// Build folders of projects, and application caches (safe); both cover their contents.
inline ClassificationEngine listedEngine(SafetyLevel buildSafety = SafetyLevel::safe) {
    return ClassificationEngine(
        listedRoot,
        RuleCatalog(
            {ClassificationRule(ruleFields("cache.app", "~/Library/Caches/*", FileCategory::caches,
                                           SafetyLevel::safe, RuleScope::subtree)),
             ClassificationRule(ruleFields("build.output", "~/Projects/*/build", FileCategory::buildOutputs,
                                           buildSafety, RuleScope::subtree))}));
}

// Holds every verdict until the gate is open, then passes it on, raised to `raised` when one is
// given; counts the verdicts it saw.
class GatedRefiner final : public ClassificationRefiner {
public:
    explicit GatedRefiner(bool open = true, std::optional<SafetyLevel> raised = std::nullopt)
        : open_(open), raised_(raised) {}
    ~GatedRefiner() override { open(); }

    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    // Until a verdict waits at the gate; false after ten seconds.
    bool waitUntilReached() const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return calls_ > 0; });
    }

    const std::string& identifier() const override { return identifier_; }
    ClassificationResult refine(const ClassificationResult& base, const ClassificationContext&,
                                const ApplicationInventory*, Date) const override {
        std::unique_lock lock(mutex_);
        ++calls_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        if (!raised_)
            return base;
        auto fields = base.fields();
        fields.safetyLevel = *raised_;
        return ClassificationResult(fields);
    }

private:
    const std::string identifier_ = "gated";
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int calls_ = 0;
    bool open_;
    const std::optional<SafetyLevel> raised_;
};

} // namespace sorvik::testing
