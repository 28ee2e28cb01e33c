/*
 * Shows one source as a column: the tier symbol and the title link, a flowing line of details,
 * then the notes. The constructor fills it once through addDetail() and addNote(), whose labels
 * are kept in details_ and notes_ in display order, and the accessors of the same names read the
 * texts back from them. A click on the link leads to openSource(), which checks the address again
 * before anything is recorded or opened.
 */
#include "Sorvik/Knowledge/SourceRow.hpp"

#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "SorvikCore/ExternalLinkPolicy.hpp"

namespace sorvik {

using KnowledgeStyle::qt;

SourceRow::SourceRow(SourceReference source, LinkController& links, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), links_(links),
      symbol_(std::string(symbolName(source_.tier)), QFontMetrics(textFont(TextStyle::callout)).height(),
              Theme::secondaryLabel()),
      link_(qt(source_.title), textFont(TextStyle::callout)), detailsLine_(6, 2) {
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(2);

    titleLine_.setSpacing(6);
    titleLine_.addWidget(&symbol_, 0, Qt::AlignTop);
    titleLine_.addWidget(&link_, 1);
    link_.setObjectName("sourceLink");
    // A disabled link sends no clicks, so a source without a secure link still shows its title but
    // does not react.
    link_.setEnabled(source_.hasSecureLink());
    link_.setToolTip(plainToolTip(qt(source_.url)));
    connect(&link_, &LinkButton::clicked, this, &SourceRow::openSource);
    column_.addLayout(&titleLine_);

    // Details that do not fit beside each other go on to the next line.
    const QFont caption = textFont(TextStyle::caption);
    // The first detail has no separator. A link-only source therefore yields five texts in
    // details(): publisher, dot, tier, dot, usage; the others yield three.
    addDetail(qt(source_.publisher), caption, Theme::secondaryLabel(), false);
    addDetail(qt(shortTitle(source_.tier)), caption, Theme::secondaryLabel(), true);
    if (source_.usage == SourceReference::Usage::linkOnly)
        addDetail(qt(title(source_.usage)), KnowledgeStyle::caption2(), Theme::tertiaryLabel(), true);
    column_.addLayout(&detailsLine_);

    addNote(source_.licenseText);
    addNote(source_.attributionText);
    setLayout(&column_);
}

std::unique_ptr<ThemedLabel> SourceRow::makeDetail(const QString& text, const QFont& font,
                                                   const ThemeColor& color) const {
    auto label = std::make_unique<ThemedLabel>(text, TextStyle::caption, color);
    label->setFont(font);
    return label;
}

void SourceRow::addDetail(const QString& text, const QFont& font, const ThemeColor& color, bool separated) {
    auto label = makeDetail(text, font, color);
    if (!separated) {
        detailsLine_.addWidget(label.get());
        details_.push_back(std::move(label));
        return;
    }
    // The reference stays valid when separated_ grows, because only the owning pointers move, not
    // the widgets.
    auto& pair = *separated_.emplace_back(std::make_unique<QWidget>());
    auto* line = new QHBoxLayout(&pair); // owned by the pair
    line->setContentsMargins(0, 0, 0, 0);
    // The gap inside a pair equals the one between flow items, so the dots look evenly spaced.
    line->setSpacing(detailsLine_.spacing());
    auto separator = makeDetail("·", textFont(TextStyle::caption), Theme::tertiaryLabel());
    line->addWidget(separator.get());
    line->addWidget(label.get());
    detailsLine_.addWidget(&pair);
    // Separator before label, because details() reports the texts in this order.
    details_.push_back(std::move(separator));
    details_.push_back(std::move(label));
}

// A note wraps, so that a long licence or attribution never widens the column.
void SourceRow::addNote(const std::optional<std::string>& text) {
    // A source without this text gets no label, so no gap is left in the column.
    if (!text)
        return;
    auto label = std::make_unique<ThemedLabel>(qt(*text), TextStyle::caption, Theme::tertiaryLabel());
    label->setFont(KnowledgeStyle::caption2());
    label->setWordWrap(true);
    column_.addWidget(label.get());
    notes_.push_back(std::move(label));
}

QStringList SourceRow::details() const {
    QStringList texts;
    for (const auto& label : details_)
        texts << label->text();
    return texts;
}

QStringList SourceRow::notes() const {
    QStringList texts;
    for (const auto& label : notes_)
        texts << label->text();
    return texts;
}

void SourceRow::openSource() {
    // Checked here as well as through the disabled link, since this method is public and can be
    // called without a click.
    if (!ExternalLinkPolicy::isAllowed(source_.url))
        return;
    // The address is read as already percent-encoded, and strict mode makes a malformed one
    // invalid instead of repairing it. Either refusal returns before the last opened link changes.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(source_.url), QUrl::StrictMode);
    if (!url.isValid())
        return;
    links_.setLastOpenedURL(url);
    links_.workspace().open(url);
}

} // namespace sorvik
