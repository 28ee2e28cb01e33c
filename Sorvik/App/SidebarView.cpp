/*
 * Builds the section list once and then keeps it in step with the model in both directions.
 * Picking a row sets the model's section, and a section changed elsewhere moves the current row.
 * Signals from the scan, suggestions, duplicates and cleanup controllers all lead to one recount
 * of the badges. The map from section to row ties these paths together, so it has to be filled
 * before the first selection, badge or symbol update.
 */
#include "Sorvik/App/SidebarView.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QEvent>

namespace sorvik {

namespace {

// Headers carry no section value, which is how the selection handler tells them from rows. The
// badge number is kept apart from the row text, so it can be read back without parsing.
constexpr int sectionRole = Qt::UserRole;
constexpr int badgeRole = Qt::UserRole + 1;

std::string_view symbolName(AppSection section) {
    switch (section) {
    case AppSection::overview:
        return "gauge.with.dots.needle.33percent";
    case AppSection::explorer:
        return "square.grid.3x3.topleft.filled";
    case AppSection::suggestions:
        return "sparkles";
    case AppSection::duplicates:
        return "square.on.square";
    case AppSection::uninstall:
        return "app.dashed";
    case AppSection::review:
        return "checklist";
    case AppSection::history:
        return "clock.arrow.circlepath";
    case AppSection::diagnostics:
        return "stethoscope";
    }
    return {};
}

} // namespace

SidebarView::SidebarView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), footer_(model.scan()) {
    setObjectName("sidebar");
    setAccessibleName(localized("Sidebar"));
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);
    list_.setObjectName("sidebar.list");
    list_.setAccessibleName(localized("Sections"));
    list_.setFrameShape(QFrame::NoFrame);
    list_.setIconSize({18, 18});
    list_.setSpacing(1);

    // The calls set the order on screen. Each section the model can select needs a row, because
    // the lookups use `at`, which throws for a missing key.
    for (const auto section : {AppSection::overview, AppSection::explorer, AppSection::suggestions,
                               AppSection::duplicates, AppSection::uninstall})
        addRow(section);
    addHeader(localized("Cleanup"));
    addRow(AppSection::review);
    addRow(AppSection::history);
    // An untitled header leaves a gap before the last group.
    addHeader({});
    addRow(AppSection::diagnostics);

    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(0);
    column_.addWidget(&list_, 1);
    column_.addWidget(&footer_);
    setLayout(&column_);

    // Connected after the rows are added, so that filling the list cannot change the model's
    // section. The item is null when the list has no current row.
    connect(&list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && item->data(sectionRole).isValid())
            model_.setSection(static_cast<AppSection>(item->data(sectionRole).toInt()));
    });
    connect(&model_, &AppModel::sectionChanged, this, &SidebarView::showSelection);
    connect(&model_.scan(), &ScanController::sessionChanged, this, &SidebarView::refreshBadges);
    connect(&model_.suggestions(), &SuggestionsController::candidatesChanged, this,
            &SidebarView::refreshBadges);
    connect(&model_.suggestions(), &SuggestionsController::duplicateCandidatesChanged, this,
            &SidebarView::refreshBadges);
    connect(&model_.duplicates(), &DuplicatesController::groupsChanged, this, &SidebarView::refreshBadges);
    connect(&model_.cleanup(), &CleanupController::requestsChanged, this, &SidebarView::refreshBadges);
    showSelection();
    refreshBadges();
    refreshSymbols();
}

void SidebarView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshSymbols();
}

void SidebarView::refreshSymbols() {
    // The icons are drawn in a colour from the palette, so they have to be made again when it
    // changes.
    for (const auto& [section, row] : rows_)
        row->setIcon(SystemSymbol::tintedIcon(symbolName(section), list_.iconSize().width(), *this));
}

std::int64_t SidebarView::badge(AppSection section) const {
    return rows_.at(section)->data(badgeRole).toLongLong();
}

void SidebarView::addHeader(const QString& title) {
    list_.addItem(title);
    auto* header = list_.item(list_.count() - 1);
    // Without flags the header can be neither selected nor focused, so the keyboard passes over it
    // too.
    header->setFlags(Qt::NoItemFlags);
    header->setFont(textFont(TextStyle::caption, QFont::DemiBold));
}

void SidebarView::addRow(AppSection section) {
    list_.addItem(title(section));
    auto* row = list_.item(list_.count() - 1);
    row->setData(sectionRole, static_cast<int>(section));
    row->setData(Qt::AccessibleTextRole, title(section));
    // Tests and assistive tools find a row by its identifier.
    row->setData(Qt::AccessibleDescriptionRole, "sidebar." + QString::fromUtf8(rawValue(section)));
    // The list owns the item; the map only borrows the pointer, which holds as long as no row is
    // removed.
    rows_.emplace(section, row);
}

void SidebarView::showSelection() {
    auto* row = rows_.at(model_.section());
    // Ends the round trip: a click sets the model's section, whose signal comes back here and
    // finds the row already current.
    if (list_.currentItem() != row)
        list_.setCurrentItem(row);
}

// Recounts every badge whichever signal came, which is simpler than tracking each source. With 3
// candidates and 2 duplicate candidates, the suggestions row stores 5 and its title is followed by
// two spaces and "5".
void SidebarView::refreshBadges() {
    const auto& session = model_.scan().session();
    const auto& suggestions = model_.suggestions();
    const auto size = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
    const std::map<AppSection, std::int64_t> counts{
        {AppSection::suggestions, size(suggestions.candidates()) + size(suggestions.duplicateCandidates())},
        {AppSection::duplicates, size(model_.duplicates().groups())},
        {AppSection::review, size(model_.cleanup().requests())},
        {AppSection::diagnostics, session ? session->summary.issueCount : 0}};
    // Sections without an entry count as 0, which restores the bare title; a badge that drops to 0
    // is cleared the same way.
    for (const auto& [section, row] : rows_) {
        const auto found = counts.find(section);
        const auto count = found == counts.end() ? 0 : found->second;
        row->setData(badgeRole, QVariant::fromValue<qlonglong>(count));
        row->setText(count > 0 ? title(section) + "  " + QString::number(count) : title(section));
    }
}

} // namespace sorvik
