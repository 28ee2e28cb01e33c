/*
 * Searches a scanned tree for files with identical content in the background, publishes the groups
 * found and turns single copies into candidates for the cleanup review. A run goes from start to a
 * worker, which sends progress through queued calls and ends in one outcome that a completion
 * handler turns into groups and a phase. Three pieces of state tie this together: the phase
 * refuses a second start, the run number discards what an overtaken run still delivers, and the
 * stop source carries a cancellation to the worker. Groups from an earlier run stay in place until
 * a later run succeeds or their files are removed.
 */
#include "Sorvik/Controllers/DuplicatesController.hpp"

#include "Sorvik/Services/Background.hpp"
#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikScanner/DuplicateDetectionError.hpp"
#include "SorvikScanner/DuplicateDetector.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <exception>
#include <functional>
#include <set>
#include <string_view>
#include <variant>

namespace sorvik {

namespace {

// How a run ended: its groups, a cancellation, or the text of its failure.
struct Cancelled {};
using Outcome = std::variant<std::vector<DuplicateGroup>, Cancelled, QString>;

// Other copies listed by path in a candidate's evidence, at most.
constexpr std::size_t listedCopies = 5;
// Characters of the content hash quoted in a candidate's evidence.
constexpr std::size_t quotedHashLength = 12;

// Screen texts are English sentences that serve as their own keys.
std::string localized(std::string_view english, const std::vector<FormatArgument>& arguments = {}) {
    return L10n::format(english, english, arguments);
}

// A counted text, looked up by its English for any count but one.
std::string localizedPlural(std::int64_t count, std::string_view one, std::string_view other,
                            const std::vector<FormatArgument>& arguments) {
    return L10n::plural(other, count, one, other, arguments);
}

// Copies that a user is least likely to want to keep where they are.
bool isPreferredKeeper(const DuplicateCopy& copy) {
    // The folder names match anywhere in the path, letter case included, and need a slash on both
    // sides, so a folder called "Downloads2" does not count.
    return !copy.isInSensitiveLocation && copy.url.find("/Downloads/") == std::string::npos &&
           copy.url.find("/.Trash/") == std::string::npos;
}

std::vector<Evidence> evidence(const DuplicateCopy& copy, const DuplicateGroup& group,
                               const std::vector<std::string>& others) {
    std::vector<Evidence> lines;
    const auto otherCount = static_cast<std::int64_t>(others.size());
    // The count covers every other copy, while the lines after it list at most five: with eight
    // others the text says 8 and five paths follow. The group's id is its content hash, so its
    // start can be quoted.
    lines.push_back(
        {Evidence::Kind::heuristic,
         localizedPlural(otherCount, "Byte-for-byte identical to %lld other copy (SHA-256 %@\u2026).",
                         "Byte-for-byte identical to %lld other copies (SHA-256 %@\u2026).",
                         {otherCount, group.id.substr(0, quotedHashLength)}),
         0.1, 0});
    for (std::size_t i = 0; i < std::min(others.size(), listedCopies); ++i)
        lines.push_back({Evidence::Kind::location, localized("Other copy: %@", {others[i]}), 0, 0});
    // The same flag raises the safety level and the risk score in makeCandidate; this line gives
    // the user the reason.
    if (copy.isInSensitiveLocation)
        lines.push_back({Evidence::Kind::packageStructure,
                         localized("This copy is inside an application folder or package-managed folder; "
                                   "tools may expect it to be there."),
                         0, 0.3});
    return lines;
}

// Whether the path is one of the paths or lies inside one, walked up from the path itself.
bool isAtOrInside(std::string_view path, const std::set<std::string, std::less<>>& paths) {
    // Cutting at slashes compares whole path components: "/a/b/c" is looked up as "/a/b/c", "/a/b"
    // and "/a", so removing "/a/b" covers it but leaves "/a/bc" alone. The walk stops before the
    // bare root, which is never looked up.
    for (auto end = path.size(); end > 0 && end != std::string_view::npos; end = path.rfind('/', end - 1))
        if (paths.contains(path.substr(0, end)))
            return true;
    return false;
}

} // namespace

// The catalogue is held behind a shared pointer to const so that each run can share it with its
// worker without copying it.
DuplicatesController::DuplicatesController(std::shared_ptr<FileHashCacheRepository> hashCache,
                                           RuleCatalog catalog, std::shared_ptr<Announcer> announcer,
                                           QObject* parent)
    : QObject(parent), hashCache_(std::move(hashCache)),
      catalog_(std::make_shared<const RuleCatalog>(std::move(catalog))), announcer_(std::move(announcer)) {}

DuplicatesController::~DuplicatesController() {
    // The application waits for the thread pool when it quits: stop the hashing rather than wait.
    if (task_)
        task_->request_stop();
}

void DuplicatesController::setGroups(std::vector<DuplicateGroup> groups) {
    // Lets removePaths pass its result on without checking whether anything matched; an unchanged
    // list emits no signal.
    if (groups == groups_)
        return;
    groups_ = std::move(groups);
    emit groupsChanged();
}

// A removed path may be a folder, which takes every copy below it out of the groups. The work is
// done on a copy of the list, so that setGroups can compare old and new.
void DuplicatesController::removePaths(const std::vector<std::string>& paths) {
    const std::set<std::string, std::less<>> gone(paths.begin(), paths.end());
    auto groups = groups_;
    for (auto& group : groups)
        std::erase_if(group.copies, [&](const DuplicateCopy& copy) { return isAtOrInside(copy.url, gone); });
    // A group left with a single distinct storage is no longer a duplicate and goes as a whole.
    std::erase_if(groups, [](const DuplicateGroup& group) { return group.distinctStorageCount() < 2; });
    setGroups(std::move(groups));
}

std::int64_t DuplicatesController::reclaimableBytes() const {
    std::int64_t total = 0;
    for (const auto& group : groups_)
        total += group.reclaimableBytes();
    return total;
}

QFuture<void> DuplicatesController::start(std::shared_ptr<const ScanTree> tree,
                                          const DuplicateScanOptions& options) {
    if (phase_.isRunning() || !tree)
        return QtFuture::makeReadyFuture();
    // Set before the worker starts, so that a further call to start is turned away by the check
    // above.
    setPhase(Phase::running({}));
    // Both callbacks keep this number. After a cancel and a new start the old search may still be
    // winding down, and its number no longer matches.
    const auto run = ++run_;
    // Each run needs a new stop source, because a stop request cannot be withdrawn.
    task_.emplace();
    // Reports come from the search's threads; each is applied on the main thread on its own.
    auto report = [self = QPointer<DuplicatesController>(this), run](const DuplicateScanProgress& progress) {
        // Posted to the application object rather than the controller, which may be gone while the
        // search still reports; the guarded pointer is then null and the report is dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, run, progress] {
                if (self)
                    self->applyProgress(run, progress);
            },
            Qt::QueuedConnection);
    };
    // The worker owns shares of the cache, catalogue and tree and a copy of the options, so it
    // never reads the controller's members.
    return runInBackground(
        this,
        [hashCache = hashCache_, catalog = catalog_, tree = std::move(tree), options,
         report = std::move(report), stop = task_->get_token()]() -> Outcome {
            try {
                const auto files =
                    DuplicateDetector::candidates(*tree, *catalog, options.effectiveMinimumFileSize());
                return DuplicateDetector(*hashCache, options).findDuplicates(files, report, stop);
            } catch (const DuplicateDetectionError&) {
                return Cancelled{};
            } catch (const std::exception& error) {
                return QString::fromStdString(error.what());
            }
        },
        [this, run](Outcome outcome) {
            if (run != run_)
                return;
            // A cancelled run that completed anyway belongs to a scan the user has moved on from.
            if (!task_ || std::holds_alternative<Cancelled>(outcome)) {
                setPhase(Phase::idle());
            } else if (const auto* failure = std::get_if<QString>(&outcome)) {
                setPhase(Phase::failed(*failure));
            } else {
                auto& found = std::get<std::vector<DuplicateGroup>>(outcome);
                // Counted before the groups are moved away, for the announcement below.
                const auto count = static_cast<std::int64_t>(found.size());
                // The groups go in before the phase changes, so whoever reacts to the finished
                // phase already finds them.
                setGroups(std::move(found));
                setPhase(Phase::finished());
                announcer_->announce(QString::fromStdString(
                    localizedPlural(count, "Duplicate analysis finished. %lld group found.",
                                    "Duplicate analysis finished. %lld groups found.", {count})));
            }
        });
}

void DuplicatesController::cancel() {
    if (task_) {
        // The stop must be requested before the source is dropped. The empty task then tells the
        // completion handler that the run was cancelled, even if the search got to its end.
        task_->request_stop();
        task_.reset();
    }
    setPhase(groups_.empty() ? Phase::idle() : Phase::finished());
}

void DuplicatesController::applyProgress(std::uint64_t run, const DuplicateScanProgress& progress) {
    // Queued reports can arrive after the run has ended; without the phase check a late one would
    // turn a finished or cancelled run back to running.
    if (run == run_ && phase_.isRunning())
        setPhase(Phase::running(progress));
}

void DuplicatesController::setPhase(Phase phase) {
    if (phase == phase_)
        return;
    phase_ = std::move(phase);
    emit phaseChanged();
}

// Picks the oldest of the preferred copies, so a newer file in a documents folder wins over an
// older one in Downloads. When no copy is preferred, all of them compete.
std::optional<DuplicateCopy> DuplicatesController::keeper(const DuplicateGroup& group) {
    DuplicateGroup considered{group.id, group.fileSize, {}};
    std::ranges::copy_if(group.copies, std::back_inserter(considered.copies), isPreferredKeeper);
    if (considered.copies.empty())
        considered.copies = group.copies;
    return considered.oldestCopy();
}

CleanupCandidate DuplicatesController::makeCandidate(const DuplicateCopy& copy, const DuplicateGroup& group) {
    std::vector<std::string> others;
    for (const auto& other : group.copies)
        if (other.url != copy.url)
            others.push_back(other.url);
    const bool sensitive = copy.isInSensitiveLocation;
    const auto explanation =
        localized("An identical copy of this file exists elsewhere. Removing one copy frees space, but check "
                  "that you keep the copy in the place you expect to find it.") +
        " " + group.recommendation();
    // A copy in a sensitive location is rated high risk, which the cleanup review has the user
    // confirm item by item; the others only ask for review.
    ClassificationResult classification({
        .category = FileCategory::duplicates,
        .categoryPath = std::vector{displayName(FileCategory::duplicates)},
        .safetyLevel = sensitive ? SafetyLevel::highRisk : SafetyLevel::reviewRequired,
        .confidence = 0.99,
        .riskScore = sensitive ? 0.8 : 0.45,
        .explanation = explanation,
        .evidence = evidence(copy, group, others),
        .recommendedAction = RecommendedAction::review,
        .ruleIdentifier = "duplicates.content-hash",
        .isReproducible = false,
        .providerIdentifier = "heuristic",
        .evidenceTier = EvidenceTier::modelInference,
    });
    // The node id lets the cleanup review find the file in the scan tree again, if the tree still
    // holds it.
    return CleanupCandidate({
        .nodeID = copy.nodeID,
        .url = copy.url,
        .name = std::string(PathUtilities::lastComponent(copy.url)),
        .kind = NodeKind::file,
        .allocatedBytes = copy.allocatedBytes,
        .logicalBytes = copy.logicalBytes,
        .classification = std::move(classification),
        .group = SuggestionGroup::duplicates,
        .modifiedAt = copy.modifiedAt,
        .duplicateGroupID = group.id,
    });
}

} // namespace sorvik
