/*
 * Fills a cleanup controller with a fixed, repeatable mix of candidates. Each candidate's risk,
 * size and activity follow from its index alone, so two runs over the same paths give the same
 * review.
 */
#include "Review/ManyItemReview.hpp"

#include "Sorvik/Services/RecordingAnnouncer.hpp"
#include "SorvikCleanup/SimulatedTrashService.hpp"
#include "SorvikCore/InMemoryCleanupJournalRepository.hpp"

namespace sorvik::bench {

namespace {

SafetyLevel safetyOf(int index) {
    // The order matters, since a multiple of 100 is also one of 10: 300 is high-risk, 30 asks for
    // review, 9 is low-risk and 7 is safe.
    if (index % 100 == 0)
        return SafetyLevel::highRisk;
    if (index % 10 == 0)
        return SafetyLevel::reviewRequired;
    return index % 3 == 0 ? SafetyLevel::lowRisk : SafetyLevel::safe;
}

} // namespace

CleanupCandidate reviewCandidate(const std::string& path, int index) {
    ClassificationResult::Fields verdict;
    verdict.category = index % 2 ? FileCategory::caches : FileCategory::logs;
    verdict.safetyLevel = safetyOf(index);
    verdict.confidence = 0.9;
    verdict.explanation = "A cache the app rebuilds.";
    verdict.recommendedAction = RecommendedAction::moveToTrash;
    verdict.ruleIdentifier = "bench.cache";
    CleanupCandidate::Fields fields;
    fields.url = path;
    fields.name = path.substr(path.rfind('/') + 1);
    // Sizes cycle through 1 to 37 blocks of 4096 bytes: index 36 gives 151,552, and index 37
    // starts again at 4096.
    fields.allocatedBytes = 4096 * (1 + index % 37);
    fields.logicalBytes = fields.allocatedBytes;
    fields.classification = ClassificationResult(verdict);
    fields.appearsActivelyUsed = index % 250 == 0;
    return CleanupCandidate(fields);
}

std::unique_ptr<CleanupController> reviewController(const std::string& home, const std::string& trash) {
    return std::make_unique<CleanupController>(
        ProtectedPathPolicy(home, {}), std::make_shared<SimulatedTrashService>(trash),
        std::make_shared<InMemoryCleanupJournalRepository>(), std::make_shared<RecordingAnnouncer>());
}

void fillReview(CleanupController& cleanup, const std::vector<std::string>& shown, std::size_t every,
                const std::string& home) {
    std::vector<CleanupCandidate> candidates;
    // The step must be at least 1. With 12,000 shown paths and a step of 3, this adds 4,000
    // candidates and leaves 1,000 to the next loop.
    for (std::size_t index = 0; index < shown.size() && candidates.size() < reviewItems; index += every)
        candidates.push_back(reviewCandidate(shown[index], static_cast<int>(candidates.size())));
    // File names count from 0 here, while the candidate's index carries on from the first loop, so
    // the mix of risks continues unbroken.
    for (int index = 0; candidates.size() < reviewItems; ++index)
        candidates.push_back(reviewCandidate(home + "/.cache/tool-" + std::to_string(index % 50) + "/cache-" +
                                                 std::to_string(index) + ".bin",
                                             static_cast<int>(candidates.size())));
    cleanup.addCandidates(candidates, nullptr, home);
}

} // namespace sorvik::bench
