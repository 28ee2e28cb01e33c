// The uninstall section: the installed applications on the left, searched by name, and on the
// right what the picked one left behind, to tick and send to the review. Above both, while the
// sandbox cannot see the home folder, a banner that asks for it. Which item cards are open is kept
// for as long as the screen lives, across applications.
#pragma once

#include "Sorvik/Controllers/UninstallController.hpp"
#include "Sorvik/Review/ApplicationListModel.hpp"
#include "Sorvik/Review/ApplicationRowDelegate.hpp"
#include "Sorvik/Review/UninstallAssessmentView.hpp"
#include "Sorvik/Services/AppActions.hpp"
#include "Sorvik/Services/PermissionsController.hpp"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <memory>

namespace sorvik {

class UninstallView final : public QWidget {
    Q_OBJECT

public:
    enum class Detail { assessing, empty, assessment };

    struct Services {
        UninstallController& uninstall;
        // Its state changes say when to look at the permission manager's grants again.
        const PermissionsController& permissions;
        std::shared_ptr<const PermissionManager> permissionManager;
        std::string homeDirectory;
        AppActions& actions;
    };

    explicit UninstallView(Services services, QWidget* parent = nullptr);

    QWidget& banner() { return banner_; }
    QLineEdit& search() { return search_; }
    QListView& applications() { return applications_; }
    const ApplicationListModel& applicationRows() const { return applicationRows_; }
    QLabel& noApplications() { return noApplications_; }
    QProgressBar& loading() { return loading_; }
    Detail detail() const { return detail_; }
    // Present only while an assessment is shown.
    UninstallAssessmentView* assessment() {
        return dynamic_cast<UninstallAssessmentView*>(detailView_.get());
    }
    QWidget* detailView() { return detailView_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool needsAccess() const;
    void refreshBanner();
    void refreshApplications();
    void refreshDetail();

    Services services_;
    std::set<std::string> expandedItems_;
    QVBoxLayout column_;
    QWidget banner_;
    QHBoxLayout bannerRow_;
    QPushButton grantAccess_;
    QFrame bannerDivider_;
    QHBoxLayout body_;
    QWidget appColumn_;
    QVBoxLayout appColumnLayout_;
    QLineEdit search_;
    QFrame searchDivider_;
    QStackedLayout appStates_;
    QProgressBar loading_;
    QLabel noApplications_;
    QListView applications_;
    ApplicationListModel applicationRows_;
    ApplicationRowDelegate applicationDelegate_;
    QFrame columnDivider_;
    QVBoxLayout detailColumn_;
    Detail detail_ = Detail::empty;
    std::unique_ptr<QWidget> detailView_;
};

} // namespace sorvik
