/*
 * Turns each progress report into a bar, a stage line and a line of counts. One setProgress call
 * renews all three and the bar's accessible name, so they describe the same moment.
 */
#include "Sorvik/Review/DuplicatesProgressPanel.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

// The bar's steps: fine enough for any count of files.
constexpr int barSteps = 10'000;

} // namespace

DuplicatesProgressPanel::DuplicatesProgressPanel(QWidget* parent)
    : QWidget(parent), stage_({}, TextStyle::headline),
      counts_({}, TextStyle::callout, Theme::secondaryLabel()), cancel_(localized("Cancel")) {
    setObjectName("duplicatesProgress");
    bar_.setFixedWidth(barWidth);
    bar_.setTextVisible(false);
    cancel_.setObjectName("cancelDuplicatesButton");
    column_.setSpacing(14);
    column_.addStretch(1);
    for (QWidget* part : std::initializer_list<QWidget*>{&bar_, &stage_, &counts_, &cancel_})
        column_.addWidget(part, 0, Qt::AlignHCenter);
    column_.addStretch(1);
    setLayout(&column_);
    // Fills the texts and the accessible name from a default progress, so they are there before
    // the first report.
    setProgress({});
}

QString DuplicatesProgressPanel::stageText(DuplicateScanProgress::Stage stage) {
    using Stage = DuplicateScanProgress::Stage;
    switch (stage) {
    case Stage::groupingBySize:
        return localized("Grouping files by size…");
    case Stage::comparingMetadata:
        return localized("Comparing metadata…");
    case Stage::partialHashing:
        return localized("Comparing the beginning and end of candidates…");
    case Stage::fullHashing:
        return localized("Verifying full contents…");
    case Stage::finished:
        return localized("Finished");
    }
    // Reached only by a value outside the enumerators. Without a default case the compiler can
    // warn when a new stage lacks its text.
    return {};
}

void DuplicatesProgressPanel::setProgress(const DuplicateScanProgress& progress) {
    if (progress.candidatesTotal < 1) {
        // An equal minimum and maximum make QProgressBar show itself as busy; this branch also
        // keeps a total of zero out of the division below.
        bar_.setRange(0, 0);
    } else {
        bar_.setRange(0, barSteps);
        const double share =
            static_cast<double>(progress.candidatesProcessed) / static_cast<double>(progress.candidatesTotal);
        // 250 of 1,000 files is a share of 0.25, so step 2,500. The clamp holds the bar at its end
        // should more be processed than the total says.
        bar_.setValue(static_cast<int>(std::clamp(share, 0.0, 1.0) * barSteps));
    }
    stage_.setText(stageText(progress.stage));
    // The files are counted by the total: "1 of 1 file", "1 of 2 files".
    counts_.setText(localizedPlural(progress.candidatesTotal, "%lld of %lld file · %@ read",
                                    "%lld of %lld files · %@ read",
                                    {progress.candidatesProcessed, progress.candidatesTotal,
                                     DisplayFormat::bytes(progress.bytesHashed).toStdString()}));
    // Built from the two labels, so it has to come after both are set.
    bar_.setAccessibleName(stage_.text() + ", " + counts_.text());
}

} // namespace sorvik
