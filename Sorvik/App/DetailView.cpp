/*
 * Builds the screen for the model's current section and swaps it in whenever the section changes,
 * then adds or drops the inspector column to match. The constructor connects the model's change
 * signals and shows the first screen itself; from then on `showSection` and `showInspector` run
 * from those signals. The model is held by reference and handed to each screen, so it must outlive
 * this widget.
 */
#include "Sorvik/App/DetailView.hpp"

#include "Sorvik/Cleanup/CleanupReviewView.hpp"
#include "Sorvik/Cleanup/HistoryView.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/ReducedMotion.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Explorer/ExplorerView.hpp"
#include "Sorvik/Explorer/NodeInspectorView.hpp"
#include "Sorvik/Review/DuplicatesView.hpp"
#include "Sorvik/Review/SuggestionsView.hpp"
#include "Sorvik/Review/UninstallView.hpp"
#include "Sorvik/Scan/DiagnosticsView.hpp"
#include "Sorvik/Scan/OverviewView.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QPainter>

namespace sorvik {

namespace {

// The model's controllers and services as the explorer's screens take them.
ExplorerContext explorerContext(AppModel& model) {
    // `workspace` is dereferenced here, so the environment must hold one before the explorer
    // screen or the inspector is built.
    return {model.explorer(),
            model.scan(),
            model.settings(),
            model.cleanup(),
            *model.environment().workspace,
            model};
}

// The screen of each section.
std::unique_ptr<QWidget> makeScreen(AppModel& model, AppSection section) {
    // Each section needs its own case: one without falls through to the null return, while
    // `screen()` dereferences the stored pointer.
    switch (section) {
    case AppSection::explorer:
        return std::make_unique<ExplorerView>(explorerContext(model), ReducedMotion::requested());
    case AppSection::overview: {
        // The support card is passed as a callback, so the question is put to the model when the
        // view asks, not when the screen is built.
        auto overview = std::make_unique<OverviewView>(
            model.scan(), model.suggestions(), model.links(), model,
            [&model] { return model.shouldShowSupportCard(); }, ReducedMotion::requested());
        overview->setObjectName("screen.overview");
        return overview;
    }
    case AppSection::diagnostics:
        return std::make_unique<DiagnosticsView>(model.scan(), model.knowledge(), model.cleanup(),
                                                 model.permissions(), model.settings(), model.environment(),
                                                 model.banners());
    case AppSection::review:
        return std::make_unique<CleanupReviewView>(model.cleanup(), model.suggestions(), model,
                                                   model.environment().workspace, model.links());
    case AppSection::history:
        return std::make_unique<HistoryView>(model.cleanup());
    case AppSection::suggestions:
        return std::make_unique<SuggestionsView>(
            SuggestionsView::Services{model.scan(), model.suggestions(), model.duplicates(), model.cleanup(),
                                      model, model.environment().workspace});
    case AppSection::duplicates:
        return std::make_unique<DuplicatesView>(
            DuplicatesView::Services{model.scan(), model.duplicates(), model.settings(), model.cleanup(),
                                     model, model.environment().workspace});
    case AppSection::uninstall:
        return std::make_unique<UninstallView>(UninstallView::Services{
            model.uninstall(), model.permissions(), model.environment().permissionManager,
            model.environment().homeDirectory, model});
    }
    return nullptr;
}

} // namespace

DetailView::DetailView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), banner_(model.banners(), *this) {
    setObjectName("detail");
    setAccessibleName(localized("Detail"));
    row_.setContentsMargins(0, 0, 0, 0);
    setLayout(&row_);
    row_.setSpacing(0);
    connect(&model_, &AppModel::sectionChanged, this, &DetailView::showSection);
    connect(&model_, &AppModel::showInspectorChanged, this, &DetailView::showInspector);
    connect(&banner_, &BannerOverlay::opened, this, [this](AppSection section) {
        // `section` is the lambda's own copy, so it stays valid once the current banner is
        // cleared.
        model_.banners().setCurrent(std::nullopt);
        model_.setSection(section);
    });
    showSection();
}

void DetailView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Theme::canvasBackground().resolved(palette()));
}

void DetailView::showSection() {
    auto next = makeScreen(model_, model_.section());
    // Index 0 keeps the screen ahead of the inspector. The old screen is still in the row here;
    // the assignment below deletes it, which also takes it out of the layout.
    row_.insertWidget(0, next.get(), 1);
    screen_ = std::move(next);
    // Inserting made the new screen the topmost child, which would cover the banner.
    banner_.raise();
    // The new section may differ from the last in whether it has an inspector.
    showInspector();
}

void DetailView::showInspector() {
    // One flag for both sections: another section hides the column and leaves the flag alone.
    const bool shown = model_.showInspector() && supportsInspector(model_.section());
    // Moving between two sections that both show the inspector stops here, so the existing column
    // is kept, not rebuilt.
    if (shown == (inspector_ != nullptr))
        return;
    if (!shown) {
        inspector_.reset();
        return;
    }
    inspector_ = std::make_unique<NodeInspectorView>(
        model_.inspector(), explorerContext(model_),
        KnowledgeSection::Services{model_.knowledge(), model_.links(), model_.banners(), model_});
    // The screen has stretch 1 and this column none, so spare width goes to the screen. With the
    // 440 limit, a row 1000 wide leaves the screen at least 560.
    inspector_->setMinimumWidth(inspectorMinimumWidth);
    inspector_->setMaximumWidth(inspectorMaximumWidth);
    inspector_->resize(inspectorIdealWidth, inspector_->height());
    row_.addWidget(inspector_.get());
}

} // namespace sorvik
