/*
 * Builds a collapsible row whose whole body is created in the constructor and then hidden, so that
 * opening it later only changes visibility. Clicks on the arrow and releases on the rest of the
 * header both end in setExpanded, which keeps the arrow, the accessible description, the body and
 * the signal in step with one flag. The samples are cut to a limit before labels are made, and a
 * last line accounts for the issues counted but not listed.
 */
#include "Sorvik/Scan/IssueGroupRow.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

namespace sorvik {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// One sample path: caption letters of one width, selectable, on one line shortened in the middle,
// so that both the start of the path and the name at its end stay readable.
class SampleLine : public QLabel {
public:
    // The tooltip and accessible name carry the full text, because the label's own text is
    // replaced by a shortened one whenever the line is resized.
    explicit SampleLine(QString text) : full_(std::move(text)) {
        setTextFormat(Qt::PlainText);
        auto font = textFont(TextStyle::caption);
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        font.setStyleHint(QFont::Monospace);
        setFont(font);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Ignoring the text's width lets the line become narrower than its path; otherwise one
        // long path would widen the whole row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setToolTip(plainToolTip(full_));
        setAccessibleName(full_);
        setText(full_);
    }

    const QString& full() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Shortens from full_ and not from the text now shown, so a line that was once narrow gets
        // its letters back when it widens.
        setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, event->size().width()));
    }

private:
    QString full_;
};

std::string_view symbolName(ScanIssue::Kind kind) {
    return isInformational(kind) ? "info.circle" : "exclamationmark.triangle";
}

ThemeColor symbolColor(ScanIssue::Kind kind) {
    return isInformational(kind) ? Theme::secondaryLabel() : Theme::warning();
}

} // namespace

IssueGroupRow::IssueGroupRow(ScanIssue::Kind kind, std::int64_t count, std::vector<ScanIssue> samples,
                             std::optional<QString> note, QWidget* parent)
    : QWidget(parent), kind_(kind), symbol_(std::string(symbolName(kind)), 16, symbolColor(kind)),
      title_(qText(title(kind)), TextStyle::body),
      count_(DisplayFormat::count(count), TextStyle::body, Theme::secondaryLabel()),
      explanation_(qText(explanation(kind)), TextStyle::callout, Theme::secondaryLabel()) {
    setObjectName("issueGroup." + QString::fromUtf8(rawValue(kind)));
    setAccessibleName(title_.text());

    toggle_.setObjectName(objectName() + ".toggle");
    toggle_.setAccessibleName(title_.text());
    toggle_.setAutoRaise(true);
    toggle_.setArrowType(Qt::RightArrow);
    toggle_.setIconSize({10, 10});
    toggle_.setAccessibleDescription(stateText());
    // The button keeps no open state of its own; the next state is derived from expanded_.
    connect(&toggle_, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
    header_.setSpacing(6);
    header_.addWidget(&toggle_, 0, Qt::AlignVCenter);
    header_.addWidget(&symbol_, 0, Qt::AlignVCenter);
    header_.addWidget(&title_, 0, Qt::AlignVCenter);
    header_.addStretch(1);
    header_.addWidget(&count_, 0, Qt::AlignVCenter);

    // Indents the body by the arrow's width plus the header's spacing, so that its text starts
    // under the symbol: an arrow 20 wide and the spacing of 6 give 26. The arrow's icon size and
    // the header's spacing must be set before this.
    lines_.setContentsMargins(toggle_.sizeHint().width() + header_.spacing(), 4, 0, 0);
    lines_.setSpacing(4);
    explanation_.setWordWrap(true);
    lines_.addWidget(&explanation_);
    if (note) {
        note_.emplace(*note, TextStyle::callout);
        note_->setFont(textFont(TextStyle::callout, QFont::Medium));
        note_->setWordWrap(true);
        lines_.addWidget(&*note_);
    }
    const auto shown = std::min(samples.size(), sampleLimit);
    for (std::size_t i = 0; i < shown; ++i) {
        samples_.push_back(std::make_unique<SampleLine>(sampleText(samples[i])));
        lines_.addWidget(samples_.back().get());
    }
    // Measured against the lines shown, not the samples passed in. With a count of 120 and 60
    // samples, 50 lines are made and this one reports 70 more; with a count of 50 and 50 samples
    // it is left out.
    if (count > static_cast<std::int64_t>(shown)) {
        const auto more = count - static_cast<std::int64_t>(shown);
        more_.emplace(localized("…and %lld more", {more}), TextStyle::caption, Theme::secondaryLabel());
        lines_.addWidget(&*more_);
    }
    content_.setLayout(&lines_);
    // Hidden directly, since setExpanded(false) would return at once while expanded_ is already
    // false.
    content_.setVisible(false);

    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(0);
    column_.addLayout(&header_);
    column_.addWidget(&content_);
    setLayout(&column_);
}

// Asking for the state the row already has does nothing and emits nothing, so a listener may call
// back with the same value without starting a loop.
void IssueGroupRow::setExpanded(bool expanded) {
    if (expanded == expanded_)
        return;
    // Stored before the rest, because stateText() reads it.
    expanded_ = expanded;
    toggle_.setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    toggle_.setAccessibleDescription(stateText());
    content_.setVisible(expanded);
    emit expandedChanged(expanded);
}

QString IssueGroupRow::stateText() const {
    return expanded_ ? localized("Open") : localized("Closed");
}

std::optional<QString> IssueGroupRow::note() const {
    return note_ ? std::optional(note_->text()) : std::nullopt;
}

QStringList IssueGroupRow::sampleLines() const {
    QStringList lines;
    // The cast holds because the constructor puts only SampleLine objects into samples_. The
    // header knows them as QLabel, as their class is local to this source.
    for (const auto& sample : samples_)
        lines << static_cast<const SampleLine&>(*sample).full();
    return lines;
}

std::optional<QString> IssueGroupRow::moreText() const {
    return more_ ? std::optional(more_->text()) : std::nullopt;
}

QString IssueGroupRow::sampleText(const ScanIssue& issue) {
    auto line = QString::fromStdString(issue.path);
    if (issue.detail)
        line += QString::fromUtf8(" — ") + QString::fromStdString(*issue.detail);
    return line;
}

// A press on the header is taken, so that its release comes here.
void IssueGroupRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && header_.geometry().contains(event->position().toPoint()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

// A click anywhere on the header opens or closes the row, as on its arrow.
void IssueGroupRow::mouseReleaseEvent(QMouseEvent* event) {
    // The position is tested again on release, so a press on the header that is dragged off it
    // before letting go changes nothing. A left click on the arrow is taken by the button itself
    // and does not toggle the row a second time here.
    if (event->button() != Qt::LeftButton || !header_.geometry().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    setExpanded(!expanded_);
    event->accept();
}

} // namespace sorvik
