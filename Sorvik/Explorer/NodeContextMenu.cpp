/*
 * Builds the menu once, in the constructor, from the node, the review list and the scan phase as
 * they are then; later changes do not alter an open menu. The handlers hold copies of the context
 * and the node's id, path or URL, so a click does not depend on the node object that `build` was
 * given.
 */
#include "Sorvik/Explorer/NodeContextMenu.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QByteArray>
#include <string>

namespace sorvik {

namespace {

constexpr int iconSize = 16;

} // namespace

NodeContextMenu::NodeContextMenu(const ExplorerContext& context, NodeID id, QWidget* parent)
    : QMenu(parent), context_(context), id_(id) {
    setObjectName("nodeContextMenu");
    if (const auto& tree = context_.scan.tree())
        if (const auto node = tree->node(id))
            build(*node);
}

QUrl NodeContextMenu::fileURL(std::string_view path) {
    // The bytes go straight in with their length: a detour through QString would replace those
    // that are not valid UTF-8.
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    // Slashes stay and other reserved or non-ASCII bytes are escaped: "/tmp/a b#c" becomes
    // "/tmp/a%20b%23c" and a byte of value 255 becomes "%FF". Without this, "#" would begin a
    // fragment and cut the path short.
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

QAction* NodeContextMenu::addItem(const QString& text, std::string_view symbol, const char* name) {
    auto* action = addAction(SystemSymbol::tintedIcon(symbol, iconSize, *this), text);
    // The object name identifies the item whatever the language of its text.
    action->setObjectName(name);
    return action;
}

void NodeContextMenu::build(const FileNode& node) {
    // Both questions are answered by the inspector, so the two items share this handler: it
    // selects the node, then shows the inspector.
    const auto explain = [context = context_, id = id_] {
        context.actions.selectNode(id);
        context.actions.setShowInspector(true);
    };
    connect(addItem(localized("Why Is This Here?"), "questionmark.circle", "nodeMenu.why"),
            &QAction::triggered, this, explain);
    connect(addItem(localized("Is It Safe to Remove?"), "checkmark.shield", "nodeMenu.safety"),
            &QAction::triggered, this, explain);
    addSeparator();

    const auto id = id_;
    // A copy for the handlers below, which read nothing from the menu itself.
    const auto context = context_;
    if (node.isContainer())
        connect(addItem(localized("Open"), "arrow.down.right.circle", "nodeMenu.open"), &QAction::triggered,
                this, [context, id] { context.focus(id); });
    // Linux has no Finder: the desktop's file manager shows the item.
    connect(addItem(localized("Show in File Manager"), "finder", "nodeMenu.reveal"), &QAction::triggered,
            this, [context, url = fileURL(node.path())] { context.workspace.reveal({url}); });
    if (node.isEligibleForReview()) {
        // Membership goes by path, as does removal, while adding goes by id. Just one of the two
        // items is made.
        if (context_.cleanup.containsPath(node.path()))
            connect(addItem(localized("Remove from Review"), "minus.circle", "nodeMenu.removeFromReview"),
                    &QAction::triggered, this,
                    [context, path = node.path()] { context.cleanup.removePath(path); });
        else
            connect(addItem(localized("Add to Review"), "plus.circle", "nodeMenu.addToReview"),
                    &QAction::triggered, this, [context, id] { context.actions.addNodeToReview(id); });
    }
    if (node.isContainer()) {
        auto* rescan = addItem(localized("Rescan Folder"), "arrow.clockwise", "nodeMenu.rescan");
        // While a scan runs the item is shown but disabled, rather than left out.
        rescan->setEnabled(!context_.scan.phase().isScanning());
        connect(rescan, &QAction::triggered, this, [context, id] { context.actions.rescanFolder(id); });
    }
    addSeparator();
    // Neither a group of smaller files nor a node at depth 0 gets this item.
    if (!node.isSmallItemsGroup() && node.depth >= 1)
        connect(addItem(localized("Exclude from Future Scans"), "eye.slash", "nodeMenu.exclude"),
                &QAction::triggered, this,
                [context, path = node.path()] { context.actions.excludeFromFutureScans(path); });
}

} // namespace sorvik
