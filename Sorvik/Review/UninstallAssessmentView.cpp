/*
 * Builds the page for one uninstall assessment and keeps its ticks, open cards and footer in step
 * with the controller. The constructor lays out header, refusal, items and kept leftovers once,
 * and refreshSelection then fills what can change: the rows, the selection buttons, the summary
 * and the review button. Ticks live in the controller and open cards in the caller's set, so a
 * click changes one of those and the rows are rebuilt from both. The builders and each refresh
 * read assessment(), which dereferences the controller's result unchecked, so an assessment must
 * exist whenever they run.
 */
#include "Sorvik/Review/UninstallAssessmentView.hpp"

#include "Sorvik/Components/ApplicationIcon.hpp"
#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/PathUtilities.hpp"

#include <QFontDatabase>
#include <map>

namespace sorvik {

namespace {

// Upper limit for the page's width: in a viewport 1000 wide the page stays at 760 and the
// remaining 240 are left empty on its right.
constexpr int widest = 760;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// A null parent will do where the label goes straight into a layout, which hands it to its widget
// once the layout sits on one.
ThemedLabel* wrapping(const QString& value, TextStyle style, std::optional<ThemeColor> color,
                      QWidget* parent) {
    auto* label = new ThemedLabel(value, style, std::move(color), parent);
    label->setWordWrap(true);
    return label;
}

// The names borne by more than one item the assessment shows, kept ones included.
std::set<std::string> repeatedNames(const UninstallAssessment& assessment) {
    std::map<std::string, int> counts;
    // Both lists go into one count, so a name borne once among the items and once among the kept
    // ones reaches 2 and is reported; a name seen once stays out.
    for (const auto& item : assessment.allItems())
        ++counts[item.leftover.name()];
    for (const auto& kept : assessment.excluded)
        ++counts[kept.leftover.name()];
    std::set<std::string> repeated;
    for (const auto& [name, count] : counts)
        if (count > 1)
            repeated.insert(name);
    return repeated;
}

} // namespace

// The builders have to run before refreshSelection, as they decide whether items_ exists. The set
// of open cards is held by reference and edited in trigger, so the caller sees each change.
UninstallAssessmentView::UninstallAssessmentView(UninstallController& uninstall, AppActions& actions,
                                                 std::set<std::string>& expanded, QWidget* parent)
    : QWidget(parent), uninstall_(uninstall), actions_(actions), expanded_(expanded),
      selectAll_(localized("Select All")), selectNone_(localized("Select None")),
      selectedSummary_({}, TextStyle::callout, Theme::secondaryLabel()),
      addToReview_(localized("Add to Review"), "checklist") {
    setObjectName("uninstallAssessment");
    auto* column = new QVBoxLayout(&page_); // owned by the page
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    buildHeader(*column);
    buildRefusal(*column);
    buildItems(*column);
    buildExcluded(*column);
    column->addWidget(new ThemedLabel(localized("Nothing is removed here — the review is the next step."),
                                      TextStyle::footnote, Theme::secondaryLabel(), &page_));
    column->addStretch(1);
    page_.setMaximumWidth(widest);
    page_.setAutoFillBackground(false);
    // The page already has its layout, as QScrollArea wants before setWidget. The scroll area
    // becomes the parent of page_, which is a member here; page_ is declared after scroll_, so it
    // is destroyed first and leaves its parent in time. With the declarations swapped, the scroll
    // area would delete a member.
    scroll_.setWidget(&page_);
    scroll_.setWidgetResizable(true);
    scroll_.setFrameShape(QFrame::NoFrame);
    scroll_.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_.viewport()->setAutoFillBackground(false);

    selectNone_.setObjectName("uninstallSelectNone");
    selectAll_.setObjectName("uninstallSelectAll");
    selectedSummary_.setObjectName("uninstallSelectedSummary");
    addToReview_.setObjectName("uninstallAddToReview");
    addToReview_.makeProminent();
    footerRow_.setContentsMargins(20, 12, 20, 12);
    footerRow_.setSpacing(12);
    footerRow_.addWidget(&selectAll_);
    footerRow_.addWidget(&selectNone_);
    footerRow_.addStretch(1);
    footerRow_.addWidget(&selectedSummary_);
    footerRow_.addWidget(&addToReview_);
    footer_.setLayout(&footerRow_);
    footer_.setObjectName("uninstallFooter");
    footer_.setAutoFillBackground(true);
    footer_.setBackgroundRole(QPalette::Window);

    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(0);
    // The stretch of 1 gives the spare height to the scroll area, so the footer stays at the
    // bottom while the page scrolls above it.
    column_.addWidget(&scroll_, 1);
    column_.addWidget(&footer_);
    setLayout(&column_);

    connect(&selectAll_, &QPushButton::clicked, this, [this] { uninstall_.selectAll(); });
    connect(&selectNone_, &QPushButton::clicked, this, [this] { uninstall_.setSelection({}); });
    // The items are read at the click, so the review gets the selection as it stands then.
    connect(&addToReview_, &QPushButton::clicked, this,
            [this] { actions_.addUninstallItemsToReview(uninstall_.selectedItems()); });
    // The selection buttons only tell the controller; ticks and figures change when its signal
    // arrives here.
    connect(&uninstall_, &UninstallController::selectionChanged, this,
            &UninstallAssessmentView::refreshSelection);
    // No signal has been received yet, so the first fill is made by hand.
    refreshSelection();
}

// The figures are worked out once here and refreshSelection leaves them alone, so other figures
// need a new view. total() and checkAgain() dereference the pointers set here, so this builder may
// not skip them.
void UninstallAssessmentView::buildHeader(QVBoxLayout& column) {
    const auto& shown = assessment();
    const auto& application = shown.application;
    auto* card = new Card(QBoxLayout::LeftToRight, 16, 14, &page_);
    card->content().addWidget(new ApplicationIcon(text(application.url), 48), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new ThemedLabel(text(application.name), TextStyle::title2);
    name->setObjectName("uninstallAppName");
    name->setFont(textFont(TextStyle::title2, QFont::DemiBold));
    texts->addWidget(name);
    auto* identifier =
        new ThemedLabel(text(application.bundleIdentifier), TextStyle::callout, Theme::secondaryLabel());
    // The system's fixed font brings its own size, so it takes over the label's size while the
    // label still has its callout font.
    auto mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(identifier->font().pointSizeF());
    identifier->setFont(mono);
    identifier->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(identifier);
    const auto itemCount = static_cast<std::int64_t>(shown.allItems().size());
    // The count is passed twice, first to choose between the singular and plural text, then as the
    // value for %lld. The two byte values fill the %@ places in order: the total, then the part
    // outside the app.
    total_ = wrapping(localizedPlural(itemCount, "%lld item · %@ in total, of which %@ outside the app",
                                      "%lld items · %@ in total, of which %@ outside the app",
                                      {itemCount, DisplayFormat::bytes(shown.totalBytes()).toStdString(),
                                       DisplayFormat::bytes(shown.leftoverBytes()).toStdString()}),
                      TextStyle::callout, Theme::secondaryLabel(), nullptr);
    total_->setObjectName("uninstallTotal");
    texts->addWidget(total_);
    card->content().addLayout(texts, 1);
    checkAgain_ = new SymbolButton(localized("Check Again"), "arrow.clockwise");
    checkAgain_->setObjectName("uninstallRefresh");
    connect(checkAgain_, &QPushButton::clicked, this, [this] { uninstall_.reload(); });
    card->content().addWidget(checkAgain_, 0, Qt::AlignTop);
    column.addWidget(card);
}

// Without a refusal, refusal_ stays null. A refusal does not end the build: the items are still
// listed, but refreshSelection disables their rows and "Select All".
void UninstallAssessmentView::buildRefusal(QVBoxLayout& column) {
    const auto& refusal = assessment().refusal;
    if (!refusal)
        return;
    auto* card = new Card(QBoxLayout::LeftToRight, 16, 10, &page_);
    card->setObjectName("uninstallRefusal");
    card->content().addWidget(new SymbolView("exclamationmark.triangle.fill", 18, Theme::warning()), 0,
                              Qt::AlignTop);
    card->content().addWidget(wrapping(text(refusal->message()), TextStyle::callout, std::nullopt, nullptr),
                              1);
    refusal_ = card;
    column.addWidget(card);
}

// With no items, one sentence takes the list's place and items_ stays null, so users of items_
// must test it.
void UninstallAssessmentView::buildItems(QVBoxLayout& column) {
    if (assessment().allItems().empty()) {
        auto* card = new Card(QBoxLayout::TopToBottom, 16, 0, &page_);
        card->setObjectName("uninstallNothingFound");
        card->content().addWidget(wrapping(localized("Nothing was found for this app beyond the app itself."),
                                           TextStyle::body, Theme::secondaryLabel(), nullptr));
        column.addWidget(card);
        return;
    }
    auto* section = new QVBoxLayout;
    section->setSpacing(10);
    section->addWidget(new ThemedLabel(localized("What belongs to this app"), TextStyle::headline));
    items_ = new UninstallItemList;
    connect(items_, &UninstallItemList::triggered, this, &UninstallAssessmentView::trigger);
    section->addWidget(items_);
    // The heading and the list have no parent until the section joins the page's layout here.
    column.addLayout(section);
}

// Kept leftovers get plain cards with their reason and no tick. excluded_ stays null when there
// are none.
void UninstallAssessmentView::buildExcluded(QVBoxLayout& column) {
    const auto& excluded = assessment().excluded;
    if (excluded.empty())
        return;
    excluded_ = new QWidget(&page_);
    excluded_->setObjectName("uninstallExcluded");
    auto* section = new QVBoxLayout(excluded_); // owned by the section
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(8);
    section->addWidget(new ThemedLabel(localized("Found, but kept"), TextStyle::headline));
    const auto repeated = repeatedNames(assessment());
    for (const auto& kept : excluded) {
        auto* card = new Card(QBoxLayout::TopToBottom, 12, 3);
        auto* name = new ThemedLabel(text(kept.leftover.name()), TextStyle::body);
        name->setFont(textFont(TextStyle::body, QFont::Medium));
        card->content().addWidget(name);
        if (const auto folder = placeIfNamedAlike(kept.leftover, repeated); !folder.isEmpty())
            card->content().addWidget(new ThemedLabel(folder, TextStyle::caption, Theme::secondaryLabel()));
        card->content().addWidget(
            wrapping(text(kept.reason), TextStyle::caption, Theme::secondaryLabel(), nullptr));
        section->addWidget(card);
    }
    column.addWidget(excluded_);
}

// The set must come from repeatedNames for the current assessment. An empty result means no folder
// is shown, both on the kept cards and in the item rows.
QString UninstallAssessmentView::placeIfNamedAlike(const LeftoverItem& leftover,
                                                   const std::set<std::string>& repeated) const {
    return repeated.contains(leftover.name())
               ? DisplayFormat::folder(leftover.url, uninstall_.homeDirectory())
               : QString();
}

// Rebuilds all rows, since each joins the item with the controller's selection and expanded_.
void UninstallAssessmentView::refreshSelection() {
    const bool refused = assessment().refusal.has_value();
    if (items_) {
        const auto repeated = repeatedNames(assessment());
        std::vector<UninstallItemRow> rows;
        for (auto& item : assessment().allItems()) {
            // The normalized path is the key for ticks and open cards alike, and trigger builds
            // the same one; a path spelled otherwise would not be found.
            const auto key = PathUtilities::normalize(item.leftover.url);
            const bool ticked = uninstall_.selection().contains(key);
            // The folder is worked out before the item is moved into the row, as its name may be
            // gone afterwards.
            auto folder = placeIfNamedAlike(item.leftover, repeated);
            rows.push_back({std::move(item), ticked, expanded_.contains(key), !refused, std::move(folder)});
        }
        items_->setRows(std::move(rows));
    }
    selectAll_.setEnabled(!refused);
    // This depends on the selection alone, so existing ticks can be cleared even after a refusal.
    selectNone_.setEnabled(!uninstall_.selection().empty());
    selectedSummary_.setText(
        localized("%lld selected · %@", {static_cast<std::int64_t>(uninstall_.selectedItems().size()),
                                         DisplayFormat::bytes(uninstall_.selectedBytes()).toStdString()}));
    addToReview_.setEnabled(uninstall_.canAddToReview());
}

void UninstallAssessmentView::trigger(int row, UninstallItemList::Target target) {
    const auto& item = items_->rows().row(row);
    const auto key = PathUtilities::normalize(item.item.leftover.url);
    if (target == UninstallItemList::Target::details) {
        // erase returns 1 for an open card, which is now closed, and 0 for a closed one, which is
        // then inserted. No signal reports changes to this set, hence the direct refresh.
        if (!expanded_.erase(key))
            expanded_.insert(key);
        refreshSelection();
        return;
    }
    // The tick is not set here; the row takes it from the controller's selection at the next
    // refresh. Rows of a refused assessment are disabled, so clicks on them change nothing.
    if (target == UninstallItemList::Target::toggle && item.enabled)
        uninstall_.toggle(item.item.leftover.url);
}

} // namespace sorvik
