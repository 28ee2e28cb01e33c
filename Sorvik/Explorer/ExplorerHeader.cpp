#include "Sorvik/Explorer/ExplorerHeader.hpp"

#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QTimer>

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

    trailRow_.setContentsMargins(0, 0, 0, 0);
    trailRow_.setSpacing(2);
    trailRow_.addStretch(1);
    trail_.setLayout(&trailRow_);
    scroller_.setObjectName("explorerBreadcrumbs");
    scroller_.setWidget(&trail_);
    scroller_.setWidgetResizable(true);
    scroller_.setFrameShape(QFrame::NoFrame);
    scroller_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scroller_.viewport()->setAutoFillBackground(false);
    trail_.setAutoFillBackground(false);

    summary_.setObjectName("explorerSummary");
    summary_.setWordWrap(true);
    row_.addWidget(&up_);
    row_.addWidget(&scroller_, 1);
    row_.addWidget(&summary_);
    row_.addWidget(&search_);
    setLayout(&row_);

    connect(&context_.explorer, &ExplorerController::snapshotChanged, this, &ExplorerHeader::follow);
    connect(&context_.settings, &SettingsStore::settingsChanged, this, &ExplorerHeader::follow);
    follow();
}

void ExplorerHeader::follow() {
    const auto& snapshot = context_.explorer.snapshot();
    if (!snapshot)
        return;
    const auto& focus = snapshot->focus;
    up_.setEnabled(focus.parentID.has_value());
    showBreadcrumbs(snapshot->breadcrumbs);
    auto size = DisplayFormat::bytes(focus.size(context_.settings.settings().sizeMode));
    auto files = fileCountText(focus.fileCount);
    const auto note = context_.stateNote(focus);
    if (note) {
        size = DisplayFormat::lowerBound(size);
        files = DisplayFormat::lowerBound(files);
    }
    // Where the row is short of room, the two figures stand on two lines, each whole, the separator
    // ending the first.
    const auto whole = [](QString figure) { return figure.replace(' ', QChar::Nbsp).toStdString(); };
    summary_.setText(localized("%@ · %@", {whole(size), whole(files)})
                         .replace(QStringLiteral(" ·"), QString(QChar::Nbsp) + QStringLiteral("·")));

    // A folder read whole says what below it was not.
    const auto state = focus.scanState != ScanState::complete ? text(title(focus.scanState))
                       : note                                 ? note->line()
                                                              : QString();
    if (state.isEmpty()) {
        state_.reset();
    } else if (!state_ || shownState_ != state) {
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
    if (ids == crumbIDs_)
        return;
    crumbIDs_ = std::move(ids);
    crumbs_.clear();
    trailParts_.clear();
    const auto add = [this](std::unique_ptr<QWidget> part) {
        trailRow_.insertWidget(trailRow_.count() - 1, part.get());
        // Shown now rather than by the layout a turn later: the trail's height below must count it.
        part->show();
        trailParts_.push_back(std::move(part));
    };
    for (std::size_t index = 0; index < path.size(); ++index) {
        if (index > 0) {
            auto chevron = std::make_unique<SymbolView>("chevron.compact.right", 12, Theme::tertiaryLabel());
            chevron->setObjectName("breadcrumbChevron");
            add(std::move(chevron));
        }
        const auto& node = path[index];
        auto crumb = std::make_unique<BreadcrumbButton>(text(node.name), index + 1 == path.size());
        crumb->setObjectName("breadcrumb." + text(node.name));
        connect(crumb.get(), &QAbstractButton::clicked, this, [this, id = node.id] { context_.focus(id); });
        crumbs_.push_back(crumb.get());
        add(std::move(crumb));
    }
    scroller_.setFixedHeight(trail_.sizeHint().height());
    // The focused folder stays in sight when the path is longer than the room, once the trail has
    // been laid out at its new width.
    QTimer::singleShot(0, this, [this] {
        if (!crumbs_.empty())
            scroller_.ensureWidgetVisible(crumbs_.back());
    });
}

} // namespace sorvik
