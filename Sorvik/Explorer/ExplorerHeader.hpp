// The explorer's header: the up button, the folders from the scan root to the focused one, the
// focused folder's size and file count, its scan state while it is not complete (or what below it
// was not read), and the search field. Follows the explorer's snapshot; the breadcrumbs are made again only
// when the path changes.
#pragma once

#include "Sorvik/Components/SymbolButton.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Explorer/BreadcrumbTrail.hpp"
#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "Sorvik/Explorer/ExplorerSearchField.hpp"
#include "Sorvik/Explorer/ScanStateLine.hpp"

#include <QHBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace sorvik {

class ExplorerHeader : public QWidget {
    Q_OBJECT

public:
    explicit ExplorerHeader(const ExplorerContext& context, QWidget* parent = nullptr);

    QPushButton& upButton() { return up_; }
    // Root first.
    const std::vector<BreadcrumbButton*>& breadcrumbs() const { return trail_.crumbs(); }
    QLabel& summary() { return summary_; }
    // None while the focused folder is complete and holds nothing the scan did not read.
    ScanStateLine* scanStateLabel() { return state_.get(); }
    ExplorerSearchField& searchField() { return search_; }

private:
    void follow();
    void showBreadcrumbs(const std::vector<FileNode>& path);

    ExplorerContext context_;
    QHBoxLayout row_;
    SymbolButton up_;
    BreadcrumbTrail trail_;
    std::vector<NodeID> crumbIDs_;
    ThemedLabel summary_;
    std::unique_ptr<ScanStateLine> state_;
    QString shownState_;
    ExplorerSearchField search_;
};

} // namespace sorvik
