/*
 * Lays out a window-modal dialog around one access request and turns its two buttons into the two
 * outcomes. Cancelling, or closing in another way that rejects the dialog, clears the request in
 * the model. Choosing accepts the dialog first and then passes the request to the model's
 * grantAccess, which clears it itself.
 */
#include "Sorvik/App/AccessExplanationSheet.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QApplication>

namespace sorvik {

namespace {

SymbolLabel reassurance(const QString& text, std::string symbol) {
    return SymbolLabel(text, std::move(symbol), TextStyle::callout, Theme::secondaryLabel());
}

} // namespace

// The request is moved into request_ while the members are initialised, so the body must read the
// member and not the parameter. The symbol takes the highlight colour of the palette once, at
// construction.
AccessExplanationSheet::AccessExplanationSheet(AppModel& model, AccessRequest request, QWidget* parent)
    : QDialog(parent), model_(model), request_(std::move(request)),
      symbol_("folder.badge.person.crop", 34,
              ThemeColor{QApplication::palette().color(QPalette::Highlight),
                         QApplication::palette().color(QPalette::Highlight)}),
      reassuranceLabels_{
          reassurance(localized("Only file names, sizes, dates and types are read during a scan."),
                      "doc.text.magnifyingglass"),
          reassurance(localized("Nothing leaves this computer. There is no account and no upload."),
                      "lock.laptopcomputer"),
          reassurance(localized("Nothing is changed unless you review and confirm a cleanup."),
                      "hand.raised")},
      cancel_(localized("Cancel")), choose_(localized("Choose Folder…")) {
    const auto& name = request_.scope.displayName;
    setObjectName("accessSheet");
    // Blocks input to the parent window and its ancestors, not to the application's other windows.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    title_.setObjectName("accessSheet.title");
    // Folder names are arbitrary: as plain text, a name such as "<b>Work</b>" appears literally
    // instead of being read as markup. The explanation below needs the same.
    title_.setTextFormat(Qt::PlainText);
    title_.setText(localized("Allow Sorvik to read “%@”", {name}));
    title_.setFont(textFont(TextStyle::title2, QFont::DemiBold));
    title_.setWordWrap(true);
    setAccessibleName(title_.text());
    setWindowTitle(title_.text());
    header_.setSpacing(12);
    header_.addWidget(&symbol_, 0, Qt::AlignVCenter);
    header_.addWidget(&title_, 1, Qt::AlignVCenter);

    explanation_.setObjectName("accessSheet.explanation");
    explanation_.setTextFormat(Qt::PlainText);
    explanation_.setText(localized("The system keeps apps from reading your folders until you choose "
                                   "them. In the next window, select “%@” and click Grant Access.",
                                   {name}));
    explanation_.setFont(textFont(TextStyle::body));
    explanation_.setWordWrap(true);

    reassurances_.setSpacing(8);
    for (auto& label : reassuranceLabels_)
        reassurances_.addWidget(&label);

    cancel_.setObjectName("accessSheet.cancel");
    cancel_.setAccessibleName(cancel_.text());
    choose_.setObjectName("accessSheet.choose");
    choose_.setAccessibleName(choose_.text());
    // Return then triggers choosing; Esc rejects the dialog, as in any QDialog.
    choose_.setDefault(true);
    buttons_.addStretch();
    buttons_.addWidget(&cancel_);
    buttons_.addWidget(&choose_);

    column_.setSpacing(16);
    column_.setContentsMargins(24, 24, 24, 24);
    column_.addLayout(&header_);
    column_.addWidget(&explanation_);
    column_.addLayout(&reassurances_);
    column_.addLayout(&buttons_);
    setLayout(&column_);

    // reject() emits rejected, which drops the request below. accept() does not, so choosing never
    // passes through that handler.
    connect(&cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(&choose_, &QPushButton::clicked, this, &AccessExplanationSheet::chooseFolder);
    // Any way of closing the sheet other than choosing drops the request.
    connect(this, &QDialog::rejected, this, [this] { model_.setAccessRequest(std::nullopt); });
}

void AccessExplanationSheet::chooseFolder() {
    // The panel opens only after the sheet has gone.
    accept();
    // grantAccess begins by clearing the model's request, so nothing is left pending even if the
    // user cancels the panel.
    model_.grantAccess(request_);
}

} // namespace sorvik
