/*
 * Shows the focused folder of the explorer's snapshot and turns clicks into moves. Both
 * snapshotChanged and settingsChanged run follow(), which rewrites the summary, adds or drops the
 * scan state line and hands the path to showBreadcrumbs(). The up button and the crumbs only call
 * the context; the header itself changes when a new snapshot is announced. crumbIDs_ and
 * shownState_ remember what is on screen, so that widgets with unchanged content are left alone.
 */
#include "Sorvik/Explorer/ExplorerHeader.hpp"

#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

ExplorerHeader::ExplorerHeader(const ExplorerContext& context, QWidget* parent)
    : QWidget(parent), context_(context), up_({}, "chevron.up"),
      summary_({}, TextStyle::callout, Theme::secondaryLabel()), search_(context.explorer) {
    setObjectName("explorerHeader");
    setAccessibleName(localized("Location"));
    row_.setContentsMargins(14, 8, 14, 8);
    row_.setSpacing(10);

    up_.setObjectName("explorerUpButton");
    up_.setAccessibleName(localized("Go to enclosing folder"));
    up_.setToolTip(localized("Enclosing folder"));
    up_.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    up_.setFlat(true);
    connect(&up_, &QPushButton::clicked, this, [this] { context_.goUp(); });

    trail_.setObjectName("explorerBreadcrumbs");

    summary_.setObjectName("explorerSummary");
    summary_.setWordWrap(true);
    row_.addWidget(&up_);
    row_.addWidget(&trail_, 1);
    row_.addWidget(&summary_);
    row_.addWidget(&search_);
    setLayout(&row_);

    connect(&context_.explorer, &ExplorerController::snapshotChanged, this, &ExplorerHeader::follow);
    connect(&context_.settings, &SettingsStore::settingsChanged, this, &ExplorerHeader::follow);
    follow();
}

void ExplorerHeader::follow() {
    const auto& snapshot = context_.explorer.snapshot();
    // Without a snapshot the header stays as it was.
    if (!snapshot)
        return;
    const auto& focus = snapshot->focus;
    // The scan root has no parent, so there is nowhere to go up to.
    up_.setEnabled(focus.parentID.has_value());
    showBreadcrumbs(snapshot->breadcrumbs);
    auto size = DisplayFormat::bytes(focus.size(context_.settings.settings().sizeMode));
    auto files = fileCountText(focus.fileCount);
    const auto note = context_.stateNote(focus);
    // A note means that part of the folder was not read, so the real figures may be larger than
    // the ones counted.
    if (note) {
        size = DisplayFormat::lowerBound(size);
        files = DisplayFormat::lowerBound(files);
    }
    // Where the row is short of room, the two figures stand on two lines, each whole, the separator
    // ending the first.
    const auto whole = [](QString figure) { return figure.replace(' ', QChar::Nbsp).toStdString(); };
    // For 12 GB and 340 files, the spaces inside both figures and the one before the dot become
    // non-breaking. The space after the dot is then the one place where the line can wrap.
    summary_.setText(localized("%@ · %@", {whole(size), whole(files)})
                         .replace(QStringLiteral(" ·"), QString(QChar::Nbsp) + QStringLiteral("·")));

    // A folder read whole says what below it was not.
    const auto state = focus.scanState != ScanState::complete ? text(title(focus.scanState))
                       : note                                 ? note->line()
                                                              : QString();
    // Destroying the line also takes it out of the row.
    if (state.isEmpty()) {
        state_.reset();
    } else if (!state_ || shownState_ != state) {
        // The assignment destroys the old line before indexOf() is asked, so the new one lands
        // directly before the search field.
        state_ = std::make_unique<ScanStateLine>(state);
        state_->setObjectName("explorerScanState");
        row_.insertWidget(row_.indexOf(&search_), state_.get());
    }
    shownState_ = state;
}

void ExplorerHeader::showBreadcrumbs(const std::vector<FileNode>& path) {
    std::vector<NodeID> ids;
    for (const auto& node : path)
        ids.push_back(node.id);
    // Compared by ID, so a new snapshot of the same path keeps its crumbs.
    if (ids == crumbIDs_)
        return;
    crumbIDs_ = std::move(ids);
    trail_.clear();
    for (std::size_t index = 0; index < path.size(); ++index) {
        const auto& node = path[index];
        auto& crumb = trail_.add(text(node.name), index + 1 == path.size());
        crumb.setObjectName("breadcrumb." + text(node.name));
        // The ID is captured by value because node refers into the path passed in, which the
        // connection may outlive.
        connect(&crumb, &QAbstractButton::clicked, this, [this, id = node.id] { context_.focus(id); });
    }
}

} // namespace sorvik
