/*
 * Shows the scan controller's state as a headline and a detail line, with a busy bar beside them
 * during a scan. The constructor lays the widgets out once; after that, each connected controller
 * signal runs the same full refresh, which picks one of three states: scanning, last session or no
 * scan. No scan data is copied into members of its own, so the order in which the signals arrive
 * does not matter.
 */
#include "Sorvik/App/ScopeFooter.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ByteFormatting.hpp"

#include <cmath>
#include <cstdint>

namespace sorvik {

namespace {

QString counted(std::string_view one, std::string_view other, std::int64_t count) {
    return localizedPlural(count, one, other, {count});
}

} // namespace

ScopeFooter::ScopeFooter(const ScanController& scan, QWidget* parent)
    : QWidget(parent), scan_(scan), headline_({}, TextStyle::caption),
      detail_({}, TextStyle::caption, Theme::secondaryLabel()) {
    setObjectName("scopeFooter");
    setAccessibleName(localized("Scan scope"));
    column_.setSpacing(6);
    column_.setContentsMargins(12, 0, 12, 10);
    divider_.setFrameShape(QFrame::HLine);
    divider_.setFrameShadow(QFrame::Sunken);
    column_.addWidget(&divider_);

    spinner_.setObjectName("scopeFooter.progress");
    spinner_.setAccessibleName(localized("Scanning…"));
    // Equal minimum and maximum make Qt draw a busy indicator instead of a percentage.
    spinner_.setRange(0, 0);
    spinner_.setTextVisible(false);
    spinner_.setFixedSize(16, 6);
    row_.setSpacing(8);
    row_.addWidget(&spinner_, 0, Qt::AlignVCenter);
    lines_.setSpacing(1);
    for (auto* line : {&headline_, &detail_}) {
        line->setTextFormat(Qt::PlainText);
        lines_.addWidget(line);
    }
    headline_.setObjectName("scopeFooter.headline");
    detail_.setObjectName("scopeFooter.detail");
    row_.addLayout(&lines_, 1);
    column_.addLayout(&row_);
    setLayout(&column_);

    for (const auto signal :
         {&ScanController::phaseChanged, &ScanController::progressChanged, &ScanController::sessionChanged})
        connect(&scan_, signal, this, &ScopeFooter::refresh);
    refresh();
}

void ScopeFooter::refresh() {
    // A running scan counts only once it has progress, since the scanning branch dereferences it;
    // until then the session or the no-scan text stays on show.
    const bool scanning = scan_.phase().isScanning() && scan_.progress();
    spinner_.setVisible(scanning);
    auto headlineFont = textFont(TextStyle::caption, QFont::DemiBold);
    if (scanning) {
        headline_.setText(localized("Scanning…"));
        detail_.setText(QString::fromStdString(ByteFormatting::format(scan_.progress()->allocatedBytes)));
        detail_.setFont(textFont(TextStyle::caption));
    } else if (const auto& session = scan_.session()) {
        headline_.setText(QString::fromStdString(session->scope.displayName));
        // Only a completed session gets a time, taken from its start if no finish was recorded;
        // other states are named by their title.
        detail_.setText(session->state == ScanSessionState::completed
                            ? localized("Scanned ") +
                                  relativeDate(session->finishedAt.value_or(session->startedAt), Date::now())
                            : QString::fromStdString(title(session->state)));
    } else {
        headline_.setText(localized("No scan yet"));
        headlineFont = textFont(TextStyle::caption);
        detail_.clear();
    }
    headline_.setFont(headlineFont);
    // Hidden when empty, so that the line takes no height in the column.
    detail_.setVisible(!detail_.text().isEmpty());
    setAccessibleDescription(headline_.text() + ", " + detail_.text());
}

// Drops the remainder of the chosen unit: 7199 seconds give 7199 / 3600 = 1 hour. A negative
// difference means a future date and turns the phrase to "in …".
QString ScopeFooter::relativeDate(Date date, Date now) {
    const double seconds = now.secondsSince(date);
    const bool past = seconds >= 0;
    const auto magnitude = std::abs(seconds);
    const auto phrase = [past](const QString& amount) {
        return past ? localized("%@ ago").replace("%@", amount) : localized("in %@").replace("%@", amount);
    };
    if (magnitude < 60)
        return localized("now");
    if (magnitude < 3600)
        return phrase(counted("%ld minute", "%ld minutes", static_cast<std::int64_t>(magnitude / 60)));
    if (magnitude < 86400)
        return phrase(counted("%ld hour", "%ld hours", static_cast<std::int64_t>(magnitude / 3600)));
    // Days are whole 24-hour spans, not calendar dates: 100000 seconds make 1 day. Larger units
    // divide this count, so 20 days give 2 weeks and 364 days give 12 months.
    const auto days = static_cast<std::int64_t>(magnitude / 86400);
    if (days == 1)
        return past ? localized("yesterday") : localized("tomorrow");
    if (days < 7)
        return phrase(counted("%ld day", "%ld days", days));
    if (days < 30)
        return phrase(counted("%ld week", "%ld weeks", days / 7));
    if (days < 365)
        return phrase(counted("%ld month", "%ld months", days / 30));
    return phrase(counted("%ld year", "%ld years", days / 365));
}

} // namespace sorvik
