/*
 * Fills the card from top to bottom: the heading, the volume part when the session gives a
 * capacity, then a row of three tiles. The figures are worked out once, during construction, and
 * both the tiles and the volume part read them from there. The child widgets are members handed to
 * the layouts by address, and the optional ones stay empty when their part is not shown.
 */
#include "Sorvik/Scan/StorageSummaryCard.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

std::string bytesText(std::int64_t bytes) {
    return DisplayFormat::bytes(bytes).toStdString();
}

// Applied to the three tiles only; the volume text and the bar show their figures unmarked.
QString figure(const QString& value, bool lowerBound) {
    return lowerBound ? DisplayFormat::lowerBound(value) : value;
}

} // namespace

// figures_ is declared ahead of the tiles in the class, so it is already set when scanned_ reads
// the measured bytes from it. Keep that order, as members are initialised in the order of their
// declaration, not of this list.
StorageSummaryCard::StorageSummaryCard(const ScanSession& session, bool lowerBounds, QWidget* parent)
    : Card(QBoxLayout::TopToBottom, 16, 14, parent), figures_(StorageFigures::of(session)),
      title_(DisplayFormat::text("Storage"), "internaldrive", TextStyle::headline),
      scanned_(DisplayFormat::text("Scanned"), figure(DisplayFormat::bytes(figures_.measured), lowerBounds),
               DisplayFormat::text("on disk"), "square.stack.3d.up"),
      files_(DisplayFormat::text("Files"),
             figure(DisplayFormat::count(session.summary.fileCount), lowerBounds), std::nullopt, "doc"),
      folders_(DisplayFormat::text("Folders"),
               figure(DisplayFormat::count(session.summary.directoryCount), lowerBounds), std::nullopt,
               "folder") {
    setObjectName("storageSummaryCard");
    setAccessibleName(DisplayFormat::text("Storage"));
    // The heading spans the card, so that its height follows the width it is given.
    content().addWidget(&title_);
    // This check also covers the volume record that addVolume dereferences, because there is no
    // total without one.
    if (figures_.total)
        addVolume(session);
    tiles_.setSpacing(12);
    // Equal stretch gives the tiles equal widths, and the top alignment keeps each at its own
    // height instead of stretching it to the row's.
    for (auto* tile : {&scanned_, &files_, &folders_})
        tiles_.addWidget(tile, 1, Qt::AlignTop);
    content().addLayout(&tiles_);
}

void StorageSummaryCard::addVolume(const ScanSession& session) {
    const auto total = bytesText(*figures_.total);
    const auto used = bytesText(figures_.used);
    volume_.setSpacing(6);
    bar_.emplace(figures_.usedShare(), figures_.measuredShare());
    bar_->setAccessibleName(DisplayFormat::text("%@ used of %@", {used, total}));
    volume_.addWidget(&*bar_);

    const auto& name = session.volume->name;
    const auto available = bytesText(figures_.availableShown());
    usage_.emplace(
        figures_.reserved
            ? DisplayFormat::text("%@: %@ used of %@ · %@ available · %@ reserved for the system",
                                  {name, used, total, available, bytesText(*figures_.reserved)})
            : DisplayFormat::text("%@: %@ used of %@ · %@ available", {name, used, total, available}),
        TextStyle::caption, Theme::secondaryLabel());
    usage_->setObjectName("storageUsageText");
    volume_.addWidget(&*usage_);

    // With 600 bytes used and 450 measured by a scan of "/", this note names the remaining 150.
    if (figures_.unmeasured) {
        unmeasured_.emplace(
            localized("%@ not measured: what the system keeps outside the scan (other file systems mounted "
                      "below it and the files they cover, snapshots, deleted files still open) and folders "
                      "Sorvik could not read, listed in Diagnostics.",
                      {bytesText(*figures_.unmeasured)}),
            TextStyle::caption, Theme::secondaryLabel());
        unmeasured_->setObjectName("unmeasuredSpace");
        unmeasured_->setWordWrap(true);
        volume_.addWidget(&*unmeasured_);
    }
    content().addLayout(&volume_);
}

} // namespace sorvik
