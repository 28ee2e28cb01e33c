/*
 * Builds a dialog around a fixed request and keeps the user's changes in its two input widgets
 * alone. Whenever the text or the destination changes, a fresh request is put together from the
 * stored one and those widgets, and whether it yields a link decides if the open button is
 * enabled. Pressing that button assembles the request again, checks its link against the policy,
 * passes it to the link controller's workspace and closes the dialog. The stored request is never
 * modified, so the explanation, the redactions and the path keep describing what was first
 * presented.
 */
#include "Sorvik/Knowledge/CommunitySearchSheet.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/ExternalLinkPolicy.hpp"

namespace sorvik {

using KnowledgeStyle::qt;

namespace {

void useSemiboldCaption(ThemedLabel& label) {
    label.setFont(textFont(TextStyle::caption, QFont::DemiBold));
}

} // namespace

// The labels are initialised from request_, not from the parameter, which has been moved from by
// then. This relies on request_ being declared before them, because members are initialised in
// declaration order. The controller is held by reference and must outlive the sheet.
CommunitySearchSheet::CommunitySearchSheet(CommunitySearchRequest request, LinkController& links,
                                           QWidget* parent)
    : QDialog(parent), request_(std::move(request)), links_(links),
      title_(localized("Search community sources"), "magnifyingglass", TextStyle::headline),
      explanation_(qt(request_.explanation()), TextStyle::callout),
      sentHeading_(localized("What will be sent"), TextStyle::caption, Theme::secondaryLabel()),
      editNote_(localized("You can edit this text. Nothing is sent until you choose Open in Browser."),
                TextStyle::caption, Theme::tertiaryLabel()),
      redactions_(KnowledgeStyle::quaternary(), 0.4, 10, 6),
      leftOutHeading_(localized("What was left out"), TextStyle::caption, Theme::secondaryLabel()),
      pathTitle_(localized("Your path"), TextStyle::caption),
      path_(qt(request_.originalPath), KnowledgeStyle::monospacedCaption(), Theme::secondaryLabel()),
      genericTitle_(localized("Generic form"), TextStyle::caption),
      generic_(qt(request_.genericPattern), TextStyle::caption),
      whereTitle_(localized("Where to search"), TextStyle::body),
      note_(localized("Whatever you find there is information, not a decision: Sorvik never changes a "
                      "recommendation because of a search result."),
            TextStyle::caption, Theme::secondaryLabel()),
      cancel_(localized("Cancel")), open_(localized("Open in Browser")) {
    setObjectName("communitySearchSheet");
    setWindowTitle(localized("Search community sources"));
    setFixedWidth(fixedWidth);
    column_.setContentsMargins(20, 20, 20, 20);
    column_.setSpacing(14);

    column_.addWidget(&title_);
    explanation_.setWordWrap(true);
    column_.addWidget(&explanation_);

    sent_.setSpacing(6);
    useSemiboldCaption(sentHeading_);
    sent_.addWidget(&sentHeading_);
    query_.setObjectName("communitySearchQuery");
    query_.setAccessibleName(localized("Search text"));
    query_.setPlaceholderText(localized("Search text"));
    // Filled before the signal is connected, so refreshOpen does not run while the destination
    // picker is still empty.
    query_.setText(qt(request_.query));
    connect(&query_, &QLineEdit::textChanged, this, &CommunitySearchSheet::refreshOpen);
    sent_.addWidget(&query_);
    editNote_.setFont(KnowledgeStyle::caption2());
    editNote_.setWordWrap(true);
    sent_.addWidget(&editNote_);
    column_.addLayout(&sent_);

    redactions_.setObjectName("communitySearchRedactions");
    useSemiboldCaption(leftOutHeading_);
    redactions_.content().addWidget(&leftOutHeading_);
    // The vector owns the labels and the panel's layout only arranges them. It also keeps their
    // order for redactionLines().
    for (const auto& line : request_.redactionSummary()) {
        redactionLines_.push_back(std::make_unique<SymbolLabel>(qt(line), "eye.slash", TextStyle::caption));
        redactions_.content().addWidget(redactionLines_.back().get());
    }
    forms_.setHorizontalSpacing(8);
    forms_.setVerticalSpacing(4);
    forms_.addWidget(&pathTitle_, 0, 0, Qt::AlignTop);
    forms_.addWidget(&path_, 0, 1);
    forms_.addWidget(&genericTitle_, 1, 0, Qt::AlignTop);
    generic_.setFont(KnowledgeStyle::monospacedCaption());
    generic_.setWordWrap(true);
    generic_.setTextInteractionFlags(Qt::TextSelectableByMouse);
    forms_.addWidget(&generic_, 1, 1);
    // Spare width goes to the column of values, so the two captions stay as narrow as their text.
    forms_.setColumnStretch(1, 1);
    redactions_.content().addLayout(&forms_);
    column_.addWidget(&redactions_);

    where_.setSpacing(8);
    where_.addWidget(&whereTitle_);
    destination_.setObjectName("communitySearchDestination");
    destination_.setAccessibleName(localized("Where to search"));
    // Each entry carries its enum value as item data. Selecting and reading back go through that
    // value, so neither depends on the order or the wording of the entries.
    for (const auto destination : communitySearchDestinationTable.allCases())
        destination_.addItem(SystemSymbol::tintedIcon(symbolName(destination), 16, destination_),
                             qt(displayName(destination)), static_cast<int>(destination));
    // Adding the first item to an empty combo box already selects it, so the requested destination
    // has to be set after the loop. The signal is connected only afterwards, which keeps these
    // changes from triggering refreshOpen.
    destination_.setCurrentIndex(destination_.findData(static_cast<int>(request_.destination)));
    connect(&destination_, &QComboBox::currentIndexChanged, this, &CommunitySearchSheet::refreshOpen);
    where_.addWidget(&destination_);
    where_.addStretch(1);
    column_.addLayout(&where_);

    note_.setWordWrap(true);
    column_.addWidget(&note_);

    buttons_.addStretch(1);
    // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take over the
    // Return key from the open button.
    cancel_.setAutoDefault(false);
    connect(&cancel_, &QPushButton::clicked, this, &QDialog::reject);
    buttons_.addWidget(&cancel_);
    open_.setObjectName("communitySearchOpen");
    open_.setDefault(true);
    connect(&open_, &QPushButton::clicked, this, &CommunitySearchSheet::openInBrowser);
    buttons_.addWidget(&open_);
    column_.addLayout(&buttons_);
    setLayout(&column_);
    // Neither signal was connected while the fields were being filled, so the button's first state
    // has to be worked out here.
    refreshOpen();
}

std::string CommunitySearchSheet::identity(const CommunitySearchRequest& request) {
    return request.genericPattern + request.query + std::string(rawValue(request.destination));
}

// Copies the stored request and replaces only the query and the destination; the path, the generic
// form and the rest stay as presented.
CommunitySearchRequest CommunitySearchSheet::editedRequest() const {
    auto edited = request_;
    edited.query = query_.text().toStdString();
    edited.destination = static_cast<CommunitySearchDestination>(destination_.currentData().toInt());
    return edited;
}

QStringList CommunitySearchSheet::redactionLines() const {
    QStringList lines;
    for (const auto& line : redactionLines_)
        lines << line->text();
    return lines;
}

// Enables the button exactly when the edited request yields a link. The link policy is not
// consulted here, so an enabled button does not yet mean that the link will be opened.
void CommunitySearchSheet::refreshOpen() {
    open_.setEnabled(editedRequest().searchURL().has_value());
}

void CommunitySearchSheet::openInBrowser() {
    // The link is built anew from the fields as they are now, and the policy sees the same string
    // that is parsed below.
    if (const auto link = editedRequest().searchURL(); link && ExternalLinkPolicy::isAllowed(*link)) {
        // The link is already percent-encoded, so it is parsed as encoded; strict mode yields an
        // invalid URL for malformed input instead of repairing it, and such a URL is not opened.
        const auto url = QUrl::fromEncoded(QByteArray::fromStdString(*link), QUrl::StrictMode);
        if (url.isValid()) {
            links_.setLastOpenedURL(url);
            links_.workspace().open(url);
        }
    }
    // Reached on every path, so the dialog also closes with an accepted result when no link was
    // opened.
    accept();
}

} // namespace sorvik
