// Behind the uninstall screen: lists the installed applications, filters them by the search text,
// assesses the one the user picks for removal and keeps the items the user ticks. It removes
// nothing: the ticked items go to the cleanup review through the application model. Lives on the
// main thread; the listing and the assessment run in the background.
//
// The asynchronous operations return a future that finishes once the operation is over; callers
// may ignore it.
#pragma once

#include "Sorvik/Services/Announcer.hpp"
#include "Sorvik/Services/AppEnvironment.hpp"
#include "SorvikClassification/ApplicationInventory.hpp"
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/ClassificationRefiner.hpp"
#include "SorvikUninstall/ApplicationCatalog.hpp"
#include "SorvikUninstall/InstalledApplication.hpp"
#include "SorvikUninstall/UninstallAssessment.hpp"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik {

class UninstallController final : public QObject {
    Q_OBJECT

public:
    // The environment's application catalogue, classifier, inventory and home folder.
    UninstallController(const AppEnvironment& environment, std::shared_ptr<Announcer> announcer,
                        QObject* parent = nullptr);
    UninstallController(std::shared_ptr<const ApplicationCatalog> catalog, ClassificationEngine classifier,
                        std::shared_ptr<const ApplicationInventory> inventory, std::string homeDirectory,
                        std::shared_ptr<Announcer> announcer, QObject* parent = nullptr);

    // The catalogue's last list, by name.
    const std::vector<InstalledApplication>& applications() const { return applications_; }
    bool isLoading() const { return isLoading_; }
    bool isAssessing() const { return isAssessing_; }
    const std::optional<InstalledApplication>& selectedApplication() const { return selectedApplication_; }
    // Of the selected application; none while it is assessed.
    const std::optional<UninstallAssessment>& assessment() const { return assessment_; }
    // The normalised paths of the ticked items.
    const std::set<std::string>& selection() const { return selection_; }
    void setSelection(std::set<std::string> selection);
    const std::string& search() const { return search_; }
    void setSearch(std::string search);
    const std::shared_ptr<const ClassificationRefiner>& refiner() const { return refiner_; }
    // Used by the next assessment.
    void setRefiner(std::shared_ptr<const ClassificationRefiner> refiner);
    const std::string& homeDirectory() const { return homeDirectory_; }

    // The applications whose name, or else bundle identifier, contains the trimmed search text,
    // ignoring case; all of them for an empty text.
    std::vector<InstalledApplication> filteredApplications() const;
    // The ticked items of the assessment, in its order: the bundle first, then largest first.
    std::vector<UninstallItem> selectedItems() const;
    std::int64_t selectedBytes() const;
    // An assessment without a refusal and at least one ticked item.
    bool canAddToReview() const;

    // Lists the applications again, then assesses the selected one again, even when it is no
    // longer listed. A listing already under way is left to finish; the last to finish wins.
    QFuture<void> reload();
    // Lists the applications unless they are listed or being listed; the future of a listing under
    // way is returned, so that a caller waits for the list rather than for nothing.
    QFuture<void> loadIfNeeded();
    // Assesses the application, dropping an assessment under way; the ticks become its default
    // selection.
    QFuture<void> select(const InstalledApplication& application);
    // Ticks or unticks the item at the path.
    void toggle(std::string_view url);
    // Ticks every item of the assessment, the application itself included.
    void selectAll();

signals:
    void applicationsChanged();
    void isLoadingChanged();
    void isAssessingChanged();
    void selectedApplicationChanged();
    void assessmentChanged();
    void selectionChanged();
    void searchChanged();
    void refinerChanged();

private:
    using Promise = std::shared_ptr<QPromise<void>>;

    // Stores a fresh list; then, when asked, assesses the selected application. Finishes `done`.
    void list(bool reassess, Promise done);
    void assess(const InstalledApplication& application, Promise done);
    void setApplications(std::vector<InstalledApplication> applications);
    void setIsLoading(bool loading);
    void setIsAssessing(bool assessing);
    void setSelectedApplication(std::optional<InstalledApplication> application);
    void setAssessment(std::optional<UninstallAssessment> assessment);

    std::vector<InstalledApplication> applications_;
    bool isLoading_ = false;
    QFuture<void> listing_;
    bool isAssessing_ = false;
    std::optional<InstalledApplication> selectedApplication_;
    std::optional<UninstallAssessment> assessment_;
    std::set<std::string> selection_;
    std::string search_;
    std::shared_ptr<const ClassificationRefiner> refiner_;
    const std::shared_ptr<const ApplicationCatalog> catalog_;
    const ClassificationEngine classifier_;
    const std::shared_ptr<const ApplicationInventory> inventory_;
    const std::string homeDirectory_;
    std::shared_ptr<Announcer> announcer_;
    // Raised by every assessment, so that the result of an overtaken one is dropped.
    std::uint64_t assessmentAttempt_ = 0;
};

} // namespace sorvik
