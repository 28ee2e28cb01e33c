#include "Sorvik/Scan/StatusStrip.hpp"

#include "Sorvik/Components/CountText.hpp"
#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"

#include <QEvent>

namespace sorvik {

namespace {

bool completed(const ScanSession& session) {
    return session.state == ScanSessionState::completed;
}

} // namespace

StatusStrip::StatusStrip(const ScanSession& session, const std::optional<QString>& persistenceWarning,
                         std::function<void()> openDiagnostics, QWidget* parent)
    : Card(QBoxLayout::LeftToRight, 14, 12, parent),
      status_(completed(session) ? "checkmark.circle.fill" : "exclamationmark.circle.fill", 24,
              completed(session) ? Theme::success() : Theme::warning()),
      name_(QString::fromStdString(session.scope.displayName), TextStyle::headline),
      statusLabel_(statusText(session), TextStyle::callout, Theme::secondaryLabel()),
      openDiagnostics_(std::move(openDiagnostics)) {
    setObjectName("statusStrip");
    status_.setObjectName("scanStatusSymbol");
    content().addWidget(&status_, 0, Qt::AlignVCenter);
    text_.setSpacing(2);
    text_.addWidget(&name_);
    statusLabel_.setObjectName("scanStatusText");
    text_.addWidget(&statusLabel_);
    content().addLayout(&text_, 1);

    if (session.summary.issueCount >= 1) {
        issues_.emplace(unreadableItemsText(session.summary.issueCount));
        issues_->setObjectName("scanIssuesButton");
        connect(&*issues_, &QPushButton::clicked, this, [this] { openDiagnostics_(); });
        content().addWidget(&*issues_, 0, Qt::AlignVCenter);
    }
    if (persistenceWarning) {
        warning_.emplace("externaldrive.badge.exclamationmark", 20, Theme::warning());
        warning_->setObjectName("persistenceWarning");
        warning_->setToolTip(plainToolTip(*persistenceWarning));
        warning_->setAccessibleName(*persistenceWarning);
        content().addWidget(&*warning_, 0, Qt::AlignVCenter);
    }
    setAccessibleName(name_.text() + ", " + statusLabel_.text());
    refreshIcons();
}

void StatusStrip::changeEvent(QEvent* event) {
    Card::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

// The button's symbol is drawn in the button text colour of the palette in effect.
void StatusStrip::refreshIcons() {
    if (issues_)
        issues_->setIcon(SystemSymbol::tintedIcon("exclamationmark.triangle", issues_->fontMetrics().height(),
                                                  *this, QPalette::ButtonText));
}

QString StatusStrip::statusText(const ScanSession& session) {
    const auto date = DisplayFormat::date(session.finishedAt.value_or(session.startedAt)).toStdString();
    if (completed(session)) {
        const auto duration = session.duration();
        return DisplayFormat::text("Completed %@ · %@",
                                   {date, duration ? DisplayFormat::duration(*duration).toStdString() : ""});
    }
    return QString::fromStdString(title(session.state)) + " · " + QString::fromStdString(date);
}

} // namespace sorvik
