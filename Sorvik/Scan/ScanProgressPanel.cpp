#include "Sorvik/Scan/ScanProgressPanel.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QEvent>
#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace sorvik {

namespace {

struct TileSpec {
    std::string_view title;
    std::string_view symbol;
};

constexpr TileSpec tileSpecs[] = {{"Items discovered", "doc.on.doc"},
                                  {"Folders", "folder"},
                                  {"Space analyzed", "internaldrive"},
                                  {"Unreadable", "exclamationmark.triangle"}};

// The estimate as a whole percentage, cut toward zero. The nudge keeps a product such as
// 0.29 × 100 = 28.999… at the 29 it stands for.
std::int64_t percentage(double fraction) {
    return static_cast<std::int64_t>(std::trunc(std::clamp(fraction, 0.0, 1.0) * 100 + 1e-9));
}

} // namespace

ScanProgressPanel::ScanProgressPanel(ScanController& scan, bool reduceMotion, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 20, 20, parent), scan_(scan),
      pathLabel_({}, TextStyle::callout, Theme::secondaryLabel()),
      progress_({}, TextStyle::caption, Theme::secondaryLabel()),
      foundTitle_(DisplayFormat::text("Found so far"), TextStyle::headline) {
    setObjectName("scanProgressPanel");
    setAccessibleName(DisplayFormat::text("Scan progress"));
    orbit_.setAnimate(!reduceMotion);

    header_.setSpacing(24);
    header_.addWidget(&orbit_, 0, Qt::AlignVCenter);
    text_.setSpacing(6);
    // The three lines stay together, centred beside the orbit.
    text_.addStretch();
    title_.setObjectName("scanningTitle");
    title_.setTextFormat(Qt::PlainText);
    title_.setFont(textFont(TextStyle::title2, QFont::DemiBold));
    text_.addWidget(&title_);
    auto mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(textFont(TextStyle::callout).pointSizeF());
    pathLabel_.setFont(mono);
    pathLabel_.setObjectName("scanCurrentPath");
    // The path is shortened to the room it has, never the reverse.
    pathLabel_.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pathLabel_.installEventFilter(this);
    text_.addWidget(&pathLabel_);
    text_.addWidget(&progress_);
    text_.addStretch();
    header_.addLayout(&text_, 1);

    cancel_.setText(DisplayFormat::text("Cancel"));
    cancel_.setObjectName("cancelScanPanelButton");
    cancel_.setMinimumHeight(cancel_.sizeHint().height() + 8);
    connect(&cancel_, &QPushButton::clicked, this, [this] {
        if (const auto& run = scan_.currentRun())
            run->cancel();
    });
    header_.addWidget(&cancel_, 0, Qt::AlignVCenter);
    content().addLayout(&header_);

    for (const auto& spec : tileSpecs) {
        tiles_.push_back(std::make_unique<StatTile>(DisplayFormat::text(spec.title), QString(), std::nullopt,
                                                    std::string(spec.symbol)));
        tileRow_.addWidget(tiles_.back().get(), 1);
    }
    content().addLayout(&tileRow_);

    foundColumn_.setContentsMargins(0, 0, 0, 0);
    foundColumn_.setSpacing(8);
    foundColumn_.addWidget(&foundTitle_);
    found_.setLayout(&foundColumn_);
    content().addWidget(&found_);

    for (const auto signal : {&ScanController::progressChanged, &ScanController::isRescanningChanged,
                              &ScanController::sessionChanged})
        connect(&scan, signal, this, &ScanProgressPanel::refresh);
    refresh();
    refreshIcons();
}

void ScanProgressPanel::changeEvent(QEvent* event) {
    Card::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

// The stop symbol is drawn in the button text colour of the palette in effect; the panel's own,
// as its buttons take a new palette only after the panel has heard of it.
void ScanProgressPanel::refreshIcons() {
    cancel_.setIcon(
        SystemSymbol::tintedIcon("stop.fill", cancel_.fontMetrics().height(), *this, QPalette::ButtonText));
}

QString ScanProgressPanel::title(bool rescanning, const std::optional<ScanSession>& session) {
    if (rescanning)
        return DisplayFormat::text("Rescanning…");
    return DisplayFormat::text("Scanning %@…", {session ? session->scope.displayName : std::string()});
}

QString ScanProgressPanel::progressText(const ScanProgress& progress) {
    const auto elapsed = DisplayFormat::duration(progress.elapsed).toStdString();
    if (progress.estimatedFraction)
        return DisplayFormat::text("About %lld%% compared with the previous scan · %@",
                                   {percentage(*progress.estimatedFraction), elapsed});
    const auto pending = progress.directoriesPending;
    return localizedPlural(pending, "%@ folder left to read · %@", "%@ folders left to read · %@",
                           {DisplayFormat::count(pending).toStdString(), elapsed});
}

void ScanProgressPanel::refresh() {
    title_.setText(title(scan_.isRescanning(), scan_.session()));
    display(scan_.progress().value_or(ScanProgress{}));
}

void ScanProgressPanel::display(const ScanProgress& progress) {
    orbit_.setFraction(progress.estimatedFraction);
    orbit_.update();
    path_ = QString::fromStdString(progress.currentPath);
    pathLabel_.setAccessibleName(DisplayFormat::text("Current folder %@", {progress.currentPath}));
    elidePath();
    progress_.setText(progressText(progress));
    tiles_[0]->setValue(DisplayFormat::count(progress.filesDiscovered));
    tiles_[1]->setValue(DisplayFormat::count(progress.directoriesDiscovered));
    tiles_[2]->setValue(DisplayFormat::bytes(progress.allocatedBytes));
    tiles_[3]->setValue(DisplayFormat::count(progress.issueCount));
    showCategories(progress.topCategories, progress.allocatedBytes);
}

void ScanProgressPanel::showCategories(const std::vector<CategoryAggregate>& categories,
                                       std::int64_t allocatedBytes) {
    const auto shown = std::min(categories.size(), maximumCategories);
    std::vector<CategoryAggregate> next(categories.begin(),
                                        categories.begin() + static_cast<std::ptrdiff_t>(shown));
    found_.setVisible(!next.empty());
    if (next == shownCategories_)
        return;
    rows_.clear();
    const auto total = std::max<std::int64_t>(allocatedBytes, 1);
    for (const auto& aggregate : next) {
        rows_.push_back(std::make_unique<CategoryBarRow>(aggregate, total));
        foundColumn_.addWidget(rows_.back().get());
    }
    CategoryBarRow::alignNames(rows_);
    shownCategories_ = std::move(next);
}

bool ScanProgressPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &pathLabel_ && event->type() == QEvent::Resize)
        elidePath();
    return Card::eventFilter(watched, event);
}

void ScanProgressPanel::elidePath() {
    pathLabel_.setText(
        pathLabel_.fontMetrics().elidedText(path_, Qt::ElideMiddle, std::max(pathLabel_.width(), 1)));
}

} // namespace sorvik
