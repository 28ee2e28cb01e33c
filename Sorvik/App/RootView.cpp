#include "Sorvik/App/RootView.hpp"

#include "Sorvik/Services/Localized.hpp"

#include <QGuiApplication>

namespace sorvik {

namespace {

// Deletes the widget once control is back in the event loop: it may be the one whose signal is
// being handled.
template <class Widget> void discardLater(std::unique_ptr<Widget>& widget) {
    if (widget)
        widget.release()->deleteLater();
}

} // namespace

RootView::RootView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("root");
    setAccessibleName(localized("Sorvik"));
    setMinimumSize(minimumContentSize);
    setLayout(&pages_);

    connect(&model_.settings(), &SettingsStore::settingsChanged, this, &RootView::showContent);
    connect(&model_, &AppModel::accessRequestChanged, this, &RootView::presentAccessSheet);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            model_.permissions().refresh();
    });
    showContent();
    presentAccessSheet();
}

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The model runs its start-up work once, however often the window appears.
    model_.start();
}

void RootView::showContent() {
    const bool onboarded = model_.settings().settings().hasCompletedOnboarding;
    if (onboarded ? split_ != nullptr : onboarding_ != nullptr)
        return;
    if (onboarded)
        showSplitView();
    else
        showOnboarding();
    emit contentChanged();
}

void RootView::showOnboarding() {
    detail_.reset();
    sidebar_.reset();
    discardLater(split_);
    onboarding_ =
        std::make_unique<OnboardingView>(model_.settings(), model_.permissions(), model_,
                                         model_.environment().metadata, model_.environment().homeDirectory);
    pages_.addWidget(onboarding_.get());
    pages_.setCurrentWidget(onboarding_.get());
}

void RootView::showSplitView() {
    split_ = std::make_unique<QSplitter>();
    split_->setObjectName("split");
    split_->setChildrenCollapsible(false);
    sidebar_ = std::make_unique<SidebarView>(model_);
    detail_ = std::make_unique<DetailView>(model_);
    split_->addWidget(sidebar_.get());
    split_->addWidget(detail_.get());
    split_->setStretchFactor(1, 1);
    split_->setSizes({SidebarView::idealWidth, minimumContentSize.width() - SidebarView::idealWidth});
    pages_.addWidget(split_.get());
    pages_.setCurrentWidget(split_.get());
    // The onboarding page may be the sender of this change.
    discardLater(onboarding_);
}

void RootView::presentAccessSheet() {
    const auto& request = model_.accessRequest();
    if (sheet_ && request && sheet_->request() == *request)
        return;
    if (sheet_) {
        // Closing the old sheet must not drop the request that replaces it.
        sheet_->blockSignals(true);
        sheet_->hide();
        discardLater(sheet_);
    }
    if (!request)
        return;
    sheet_ = std::make_unique<AccessExplanationSheet>(model_, *request, this);
    sheet_->open();
}

} // namespace sorvik
