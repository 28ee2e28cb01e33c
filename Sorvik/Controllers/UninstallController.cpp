#include "Sorvik/Controllers/UninstallController.hpp"

#include "Sorvik/Services/Background.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/Date.hpp"
#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikUninstall/LeftoverLocator.hpp"
#include "SorvikUninstall/UninstallAssessor.hpp"

#include <algorithm>

namespace sorvik {

namespace {

std::shared_ptr<QPromise<void>> started() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

bool contains(std::string_view text, const std::string& foldedQuery) {
    return text::caseFolded(text).find(foldedQuery) != std::string::npos;
}

} // namespace

UninstallController::UninstallController(const AppEnvironment& environment,
                                         std::shared_ptr<Announcer> announcer, QObject* parent)
    : UninstallController(environment.applicationCatalog, *environment.classifier, environment.inventory,
                          environment.homeDirectory, std::move(announcer), parent) {}

UninstallController::UninstallController(std::shared_ptr<const ApplicationCatalog> catalog,
                                         ClassificationEngine classifier,
                                         std::shared_ptr<const ApplicationInventory> inventory,
                                         std::string homeDirectory, std::shared_ptr<Announcer> announcer,
                                         QObject* parent)
    : QObject(parent), catalog_(std::move(catalog)), classifier_(std::move(classifier)),
      inventory_(std::move(inventory)), homeDirectory_(std::move(homeDirectory)),
      announcer_(std::move(announcer)) {}

std::vector<InstalledApplication> UninstallController::filteredApplications() const {
    const auto query = text::caseFolded(text::trimmed(search_));
    if (query.empty())
        return applications_;
    std::vector<InstalledApplication> found;
    std::ranges::copy_if(
        applications_, std::back_inserter(found), [&](const InstalledApplication& application) {
            return contains(application.name, query) || contains(application.bundleIdentifier, query);
        });
    return found;
}

std::vector<UninstallItem> UninstallController::selectedItems() const {
    if (!assessment_)
        return {};
    std::vector<UninstallItem> ticked;
    std::ranges::copy_if(assessment_->allItems(), std::back_inserter(ticked),
                         [&](const UninstallItem& item) { return selection_.contains(item.id()); });
    return ticked;
}

std::int64_t UninstallController::selectedBytes() const {
    std::int64_t total = 0;
    for (const auto& item : selectedItems())
        total += item.leftover.allocatedBytes;
    return total;
}

bool UninstallController::canAddToReview() const {
    return assessment_ && !assessment_->refusal && !selectedItems().empty();
}

QFuture<void> UninstallController::reload() {
    auto done = started();
    auto future = done->future();
    list(true, std::move(done));
    return future;
}

QFuture<void> UninstallController::loadIfNeeded() {
    if (isLoading_)
        return listing_;
    if (!applications_.empty())
        return QtFuture::makeReadyFuture();
    auto done = started();
    auto future = done->future();
    list(false, std::move(done));
    return future;
}

void UninstallController::list(bool reassess, Promise done) {
    listing_ = done->future();
    setIsLoading(true);
    runInBackground(
        this, [catalog = catalog_] { return catalog->installedApplications(); },
        [this, reassess, done](std::vector<InstalledApplication> listed) {
            setApplications(std::move(listed));
            setIsLoading(false);
            if (reassess && selectedApplication_)
                assess(*selectedApplication_, done);
            else
                done->finish();
        });
}

QFuture<void> UninstallController::select(const InstalledApplication& application) {
    auto done = started();
    auto future = done->future();
    assess(application, std::move(done));
    return future;
}

void UninstallController::assess(const InstalledApplication& application, Promise done) {
    const auto attempt = ++assessmentAttempt_;
    setSelectedApplication(application);
    setAssessment(std::nullopt);
    setSelection({});
    setIsAssessing(true);
    // The refiner is taken now: a later one applies to the next assessment.
    UninstallAssessor assessor(classifier_,
                               LeftoverLocator(homeDirectory_, LeftoverLocator::defaultMeasurementLimit),
                               inventory_, refiner_);
    runInBackground(
        this,
        [assessor = std::move(assessor), application] { return assessor.assess(application, Date::now()); },
        [this, attempt, done](UninstallAssessment found) {
            if (attempt != assessmentAttempt_) {
                done->finish();
                return;
            }
            const auto count = static_cast<std::int64_t>(found.allItems().size());
            const auto name = found.application.name;
            auto ticked = found.defaultSelection();
            setAssessment(std::move(found));
            setSelection(std::move(ticked));
            setIsAssessing(false);
            announcer_->announce(localizedPlural(count, "%lld item belongs to %@.",
                                                 "%lld items belong to %@.", {count, name}));
            done->finish();
        });
}

void UninstallController::toggle(std::string_view url) {
    const auto key = PathUtilities::normalize(url);
    if (!selection_.erase(key))
        selection_.insert(key);
    // Every tick is news to the screen, even one that ends where it began.
    emit selectionChanged();
}

void UninstallController::selectAll() {
    std::set<std::string> all;
    if (assessment_)
        for (const auto& item : assessment_->allItems())
            all.insert(item.id());
    setSelection(std::move(all));
}

void UninstallController::setSelection(std::set<std::string> selection) {
    if (selection == selection_)
        return;
    selection_ = std::move(selection);
    emit selectionChanged();
}

void UninstallController::setSearch(std::string search) {
    if (search == search_)
        return;
    search_ = std::move(search);
    emit searchChanged();
}

void UninstallController::setRefiner(std::shared_ptr<const ClassificationRefiner> refiner) {
    refiner_ = std::move(refiner);
    emit refinerChanged();
}

void UninstallController::setApplications(std::vector<InstalledApplication> applications) {
    if (applications == applications_)
        return;
    applications_ = std::move(applications);
    emit applicationsChanged();
}

void UninstallController::setIsLoading(bool loading) {
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

void UninstallController::setIsAssessing(bool assessing) {
    if (assessing == isAssessing_)
        return;
    isAssessing_ = assessing;
    emit isAssessingChanged();
}

void UninstallController::setSelectedApplication(std::optional<InstalledApplication> application) {
    if (application == selectedApplication_)
        return;
    selectedApplication_ = std::move(application);
    emit selectedApplicationChanged();
}

void UninstallController::setAssessment(std::optional<UninstallAssessment> assessment) {
    // Always news: a new assessment of the same application replaces the detail on screen.
    assessment_ = std::move(assessment);
    emit assessmentChanged();
}

} // namespace sorvik
