// The context menu of one node of the scan tree, on the storage map's tiles and the node table's
// rows: why it is there and whether it is safe, open a folder, show it in the file manager, add it
// to or take it out of the cleanup review, rescan a folder, and leave it out of future scans. The
// items are decided when the menu is made; each acts through the model's operations. Main thread.
#pragma once

#include "Sorvik/Explorer/ExplorerContext.hpp"
#include "SorvikCore/NodeID.hpp"

#include <QMenu>
#include <QUrl>
#include <string_view>

namespace sorvik {

class NodeContextMenu : public QMenu {
    Q_OBJECT

public:
    // Empty when there is no tree or the tree no longer knows the node.
    NodeContextMenu(const ExplorerContext& context, NodeID id, QWidget* parent = nullptr);

    NodeID nodeID() const { return id_; }

    // A file URL that keeps every byte of the path, also bytes that are not UTF-8.
    static QUrl fileURL(std::string_view path);

private:
    QAction* addItem(const QString& text, std::string_view symbol, const char* name);
    void build(const FileNode& node);

    ExplorerContext context_;
    NodeID id_;
};

} // namespace sorvik
