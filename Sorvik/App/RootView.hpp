// The content of the main window: the onboarding screen until onboarding is completed, then the
// split view of sidebar and detail column. Over either it presents the access sheet while the model
// holds a request; it starts the model when first shown and refreshes the permission state each
// time the application becomes active.
#pragma once

#include "Sorvik/App/AccessExplanationSheet.hpp"
#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/App/DetailView.hpp"
#include "Sorvik/App/SidebarView.hpp"
#include "Sorvik/Settings/OnboardingView.hpp"

#include <QSplitter>
#include <QStackedLayout>
#include <QWidget>
#include <memory>

namespace sorvik {

class RootView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize minimumContentSize{1040, 620};

    explicit RootView(AppModel& model, QWidget* parent = nullptr);

    bool showsOnboarding() const { return split_ == nullptr; }
    // None while onboarding is shown.
    SidebarView* sidebar() { return sidebar_.get(); }
    DetailView* detail() { return detail_.get(); }
    // The sheet of the pending access request; none without one.
    AccessExplanationSheet* accessSheet() { return sheet_.get(); }

signals:
    // Onboarding gave way to the split view, or came back.
    void contentChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showContent();
    void showOnboarding();
    void showSplitView();
    void presentAccessSheet();

    AppModel& model_;
    QStackedLayout pages_;
    std::unique_ptr<OnboardingView> onboarding_;
    std::unique_ptr<QSplitter> split_;
    std::unique_ptr<SidebarView> sidebar_;
    std::unique_ptr<DetailView> detail_;
    std::unique_ptr<AccessExplanationSheet> sheet_;
};

} // namespace sorvik
