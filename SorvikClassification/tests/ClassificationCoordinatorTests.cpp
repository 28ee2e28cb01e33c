/*
 * Exercises the chain that starts from the engine's own verdict and then lets assistants amend it
 * in list order. Fake assistants write each call to a shared log, so a test can check which method
 * ran and when, and return canned answers whose values differ visibly from the engine's. The
 * result of a whole chain is compared with one built step by step from SafetyGuard::merge and
 * ClassificationCoordinator::addAssessment. The second of these is then pinned down field by
 * field, without any engine.
 */
#include "EngineFixtures.hpp"
#include "SorvikClassification/ClassificationCoordinator.hpp"
#include "SorvikClassification/ClassificationProviderError.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikClassification/SafetyGuard.hpp"
#include "StubInventory.hpp"

#include <gtest/gtest.h>
#include <mutex>

namespace sorvik {
namespace {

using namespace testing;
using enum RecommendedAction;

// Every call of every assistant, in order.
struct CallLog {
    // Guards calls while assistants append; the tests read calls directly, once classify has
    // returned.
    std::mutex mutex;
    std::vector<std::string> calls;
    void add(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
};

class Assistant : public ClassificationProvider {
public:
    // The log is held by reference, so it must outlive the assistant; the tests declare it before
    // the coordinator for that reason. An empty answer makes an assistant that fails on each
    // classify call.
    Assistant(std::string name, CallLog& log, std::optional<ClassificationResult> answer)
        : name_(std::move(name)), log_(log), answer_(std::move(answer)) {}

    const std::string& identifier() const override { return name_; }
    ClassificationResult classify(const ClassificationContext&, std::stop_token) const override {
        // Logged before the possible throw, so that a failed attempt still appears in the call
        // order.
        log_.add(name_ + ".classify");
        if (!answer_)
            throw ClassificationProviderError::unavailable("offline");
        return *answer_;
    }

protected:
    std::string name_;
    CallLog& log_;
    std::optional<ClassificationResult> answer_;
};

// A provider that also refines: it must only ever be asked to refine.
class RefiningAssistant final : public Assistant, public ClassificationRefiner {
public:
    // The base class gets no answer, so a mistaken classify call would both show up in the log and
    // throw instead of passing unnoticed as a plausible verdict.
    RefiningAssistant(std::string name, CallLog& log, ClassificationResult::Fields refined)
        : Assistant(std::move(name), log, std::nullopt), refined_(std::move(refined)) {}

    const std::string& identifier() const override { return name_; }
    ClassificationResult refine(const ClassificationResult& base, const ClassificationContext&,
                                const ApplicationInventory* inventory, Date now) const override {
        log_.add(name_ + ".refine");
        // What was passed in is recorded so that a test can check it later; the refined result
        // itself ignores the base.
        seenInventory = inventory;
        seenNow = now;
        seenBase = base;
        return ClassificationResult(refined_);
    }

    // Mutable because refine is const. The inventory pointer is kept for an identity comparison
    // only and is not owned.
    mutable const ApplicationInventory* seenInventory = nullptr;
    mutable Date seenNow;
    mutable std::optional<ClassificationResult> seenBase;

private:
    ClassificationResult::Fields refined_;
};

// One rule is enough here: paths under the Caches folder match it, and others show what the chain
// does with a verdict that no rule backs.
ClassificationEngine coordinatorEngine() {
    return engineWith({{.id = "cache.app",
                        .priority = 500,
                        .match = matching({"~/Library/Caches/*"}),
                        .category = FileCategory::caches,
                        .safety = SafetyLevel::safe,
                        .confidence = 0.9,
                        .explanationTemplate = "A cache.",
                        .action = moveToTrash,
                        .reproducible = true}});
}

// Pass a null clockReads when the count does not matter. Otherwise the int must outlive the
// provider, because the clock lambda keeps the pointer and increments through it on each read.
HeuristicClassificationProvider heuristic(const ClassificationEngine& engine,
                                          std::shared_ptr<const ApplicationInventory> inventory,
                                          int* clockReads) {
    return HeuristicClassificationProvider(engine, std::move(inventory), [clockReads] {
        if (clockReads)
            ++*clockReads;
        return now;
    });
}

// The fields that the callers do not choose get conspicuous values, such as a risk of 0.95 and the
// origin "Model Origin", so that a merged result shows which of them crossed over from the
// assistant.
ClassificationResult::Fields answer(FileCategory category, SafetyLevel safety, RecommendedAction action) {
    return {.category = category,
            .safetyLevel = safety,
            .confidence = 0.99,
            .riskScore = 0.95,
            .explanation = "It is a model's guess.",
            .recommendedAction = action,
            .origin = "Model Origin",
            .ruleIdentifier = "model.rule",
            .isReproducible = true,
            .providerIdentifier = "model",
            .appearsActivelyUsed = true};
}

TEST(HeuristicClassificationProvider, GivesTheEngineVerdict) {
    const auto engine = coordinatorEngine();
    auto inventory = std::make_shared<StubInventory>();
    int clockReads = 0;
    const auto provider = heuristic(engine, inventory, &clockReads);
    const auto context = contextAt(engine, "/Users/ann/Library/Caches/tool");
    EXPECT_EQ(provider.identifier(), "heuristic");
    EXPECT_EQ(provider.classify(context, {}), engine.classify(context, std::nullopt, inventory.get(), now));
    // One classification reads the clock once, so a single verdict is judged at a single moment.
    EXPECT_EQ(clockReads, 1);
}

TEST(ClassificationCoordinator, WithoutAssistantsGivesTheEngineVerdict) {
    const auto engine = coordinatorEngine();
    const ClassificationCoordinator coordinator(heuristic(engine, nullptr, nullptr), {});
    // The paths cover a rule match, no match and a system location. Whole results are compared, so
    // an empty assistant list must leave each field of the engine's verdict untouched.
    for (const auto* path : {"/Users/ann/Library/Caches/tool", "/Users/ann/unknown.bin", "/System/x"}) {
        const auto context = contextAt(engine, path);
        EXPECT_EQ(coordinator.classify(context, now), engine.classify(context, std::nullopt, nullptr, now));
    }
}

TEST(ClassificationCoordinator, ConsultsAssistantsInOrder) {
    const auto engine = coordinatorEngine();
    auto inventory = std::make_shared<StubInventory>();
    CallLog log;
    // Kept in a variable of its own, because the arguments it saw are inspected after the
    // coordinator has run.
    auto refiner = std::make_shared<RefiningAssistant>(
        "knowledge", log, answer(FileCategory::logs, SafetyLevel::safe, moveToTrash));
    // The three assistants take the three possible routes: one throws, one refines, one
    // classifies.
    const ClassificationCoordinator coordinator(
        heuristic(engine, inventory, nullptr),
        {std::make_shared<Assistant>("failing", log, std::nullopt), refiner,
         std::make_shared<Assistant>(
             "model", log, ClassificationResult(answer(FileCategory::logs, SafetyLevel::highRisk, keep)))});
    const auto context = contextAt(engine, "/Users/ann/Library/Caches/tool");
    const auto base = engine.classify(context, std::nullopt, inventory.get(), now);

    const auto result = coordinator.classify(context, now);
    // The first assistant's exception does not end the chain, and the second is asked through
    // refine although it also has a classify method.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"failing.classify", "knowledge.refine", "model.classify"}));
    // The refiner receives the very inventory object given to the heuristic provider, the caller's
    // time, and a base that the earlier failure has not altered.
    EXPECT_EQ(refiner->seenInventory, inventory.get());
    EXPECT_EQ(refiner->seenNow, now);
    EXPECT_EQ(refiner->seenBase, base);

    // The refinement went through the safety guard without taking the refined category; the model's
    // verdict was added as an assessment.
    const auto merged = SafetyGuard::merge(
        base, ClassificationResult(answer(FileCategory::logs, SafetyLevel::safe, moveToTrash)), false);
    const auto expected = ClassificationCoordinator::addAssessment(
        merged, ClassificationResult(answer(FileCategory::logs, SafetyLevel::highRisk, keep)));
    EXPECT_EQ(result, expected);
    // Both assistants say logs, yet the known category caches stays. Safety and action do move,
    // because highRisk and keep from the model are stricter than what the cache rule proposes.
    EXPECT_EQ(result.category(), FileCategory::caches);
    EXPECT_EQ(result.safetyLevel(), SafetyLevel::highRisk);
    EXPECT_EQ(result.recommendedAction(), keep);
}

TEST(ClassificationCoordinator, StopSkipsTheRemainingAssistants) {
    const auto engine = coordinatorEngine();
    CallLog log;
    const ClassificationCoordinator coordinator(
        heuristic(engine, nullptr, nullptr),
        {std::make_shared<Assistant>(
            "model", log, ClassificationResult(answer(FileCategory::logs, SafetyLevel::highRisk, keep)))});
    std::stop_source stop;
    // The stop is requested before the call, so not even the first assistant is asked. The caller
    // still gets the engine's complete verdict rather than an error.
    stop.request_stop();
    const auto context = contextAt(engine, "/Users/ann/Library/Caches/tool");
    EXPECT_EQ(coordinator.classify(context, now, stop.get_token()),
              engine.classify(context, std::nullopt, nullptr, now));
    EXPECT_TRUE(log.calls.empty());
}

TEST(ClassificationCoordinator, AddAssessment) {
    using SafetyLevel::highRisk, SafetyLevel::lowRisk, SafetyLevel::reviewRequired, SafetyLevel::safe;
    // Columns come in three groups of category, safety and action: current, assistant, expected.
    // The expected action may be one that neither side proposed: moveToTrash and review combined
    // under highRisk give archive. Likewise two safe verdicts give reviewRequired and review once
    // the assistant's category replaces an unknown one.
    const struct {
        const char* label;
        FileCategory currentCategory;
        SafetyLevel currentSafety;
        RecommendedAction currentAction;
        FileCategory assistantCategory;
        SafetyLevel assistantSafety;
        RecommendedAction assistantAction;
        FileCategory category;
        SafetyLevel safety;
        RecommendedAction action;
    } table[]{
        {"an unknown assistant category never replaces", FileCategory::unknown, SafetyLevel::unknown, review,
         FileCategory::unknown, safe, moveToTrash, FileCategory::unknown, SafetyLevel::unknown, review},
        {"a known category replaces an unknown one and needs review", FileCategory::unknown, safe,
         moveToTrash, FileCategory::logs, safe, moveToTrash, FileCategory::logs, reviewRequired, review},
        {"a known current category stays", FileCategory::caches, safe, moveToTrash, FileCategory::logs,
         lowRisk, ignore, FileCategory::caches, lowRisk, ignore},
        {"the stricter safety and action win", FileCategory::caches, lowRisk, moveToTrash,
         FileCategory::caches, highRisk, review, FileCategory::caches, highRisk, archive},
        {"a less careful assistant changes nothing", FileCategory::caches, reviewRequired, keep,
         FileCategory::caches, safe, moveToTrash, FileCategory::caches, reviewRequired, keep},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        // Origin and the activity flag are left unset here, which lets the checks below show that
        // the assistant can supply them.
        ClassificationResult::Fields current{.category = row.currentCategory,
                                             .safetyLevel = row.currentSafety,
                                             .confidence = 0.4,
                                             .riskScore = 0.3,
                                             .explanation = "Current.",
                                             .evidence = {{Evidence::Kind::location, "Here.", 0, 0}},
                                             .recommendedAction = row.currentAction,
                                             .ruleIdentifier = "cache.app",
                                             .isReproducible = true};
        auto assistant = answer(row.assistantCategory, row.assistantSafety, row.assistantAction);
        // Only the assistant gets an explicit path, so its appearance in the result proves where
        // the path came from.
        assistant.categoryPath = std::vector<std::string>{"Model", "Path"};
        const auto result = ClassificationCoordinator::addAssessment(ClassificationResult(current),
                                                                     ClassificationResult(assistant));
        EXPECT_EQ(result.category(), row.category);
        // Path and category move together: the assistant's path is taken only when its category
        // is, as in the row that turns unknown into logs. Otherwise the current path must stay.
        const auto expectedPath = row.category == row.currentCategory
                                      ? ClassificationResult(current).categoryPath()
                                      : std::vector<std::string>{"Model", "Path"};
        EXPECT_EQ(result.categoryPath(), expectedPath);
        EXPECT_EQ(result.safetyLevel(), row.safety);
        EXPECT_EQ(result.recommendedAction(), row.action);
        // Confidence stays at the current 0.4 although the assistant claims 0.99, whereas the risk
        // score rises from 0.3 to the assistant's 0.95.
        EXPECT_DOUBLE_EQ(result.confidence(), 0.4);
        EXPECT_DOUBLE_EQ(result.riskScore(), 0.95);
        EXPECT_EQ(result.explanation(), "Current.");
        // The assistant's explanation does not replace the current one; it is appended as
        // evidence, after the existing entry and prefixed with the provider's identifier.
        EXPECT_EQ(
            result.evidence(),
            (std::vector<Evidence>{{Evidence::Kind::location, "Here.", 0, 0},
                                   {Evidence::Kind::provider,
                                    "Additional assessment from model: It is a model's guess.", 0, 0}}));
        // The assistant's origin fills the gap, but the rule and provider identifiers remain those
        // of the current result, so the verdict is still attributed to the rule that produced it.
        EXPECT_EQ(result.origin(), "Model Origin");
        EXPECT_EQ(result.ruleIdentifier(), "cache.app");
        EXPECT_EQ(result.providerIdentifier(), "heuristic");
        EXPECT_TRUE(result.isReproducible());
        // One side reporting active use is enough.
        EXPECT_TRUE(result.appearsActivelyUsed());
    }
}

TEST(ClassificationCoordinator, AddAssessmentKeepsTheCurrentOriginAndReproducibility) {
    ClassificationResult::Fields current{.category = FileCategory::caches,
                                         .safetyLevel = SafetyLevel::safe,
                                         .recommendedAction = moveToTrash,
                                         .origin = "Current Origin",
                                         .isReproducible = true};
    // Both sides are given an origin and they disagree on reproducibility: the current origin
    // wins, and a single false makes the result not reproducible.
    auto assistant = answer(FileCategory::caches, SafetyLevel::safe, moveToTrash);
    assistant.isReproducible = false;
    const auto result = ClassificationCoordinator::addAssessment(ClassificationResult(current),
                                                                 ClassificationResult(assistant));
    EXPECT_EQ(result.origin(), "Current Origin");
    EXPECT_FALSE(result.isReproducible());
}

} // namespace
} // namespace sorvik
