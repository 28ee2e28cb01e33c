/*
 * Lays out one symbol with a title above wrapped detail text, and joins both texts into a single
 * accessible name.
 */
#include "Sorvik/Settings/PrivacyPromise.hpp"

#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

PrivacyPromise::PrivacyPromise(std::string symbolName, const QString& title, const QString& detail,
                               QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbolName), 20, Theme::success()),
      title_(title, TextStyle::callout), detail_(detail, TextStyle::caption, Theme::secondaryLabel()) {
    title_.setFont(textFont(TextStyle::callout, QFont::DemiBold));
    detail_.setWordWrap(true);
    // Title "Stays on this computer" and detail "No account." would be announced as "Stays on this
    // computer. No account."
    setAccessibleName(title + ". " + detail);
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(2);
    column_.addWidget(&title_);
    column_.addWidget(&detail_);
    // Takes up spare height below the texts, so they stay level with the symbol.
    column_.addStretch(1);
    row_.setContentsMargins(0, 0, 0, 0);
    row_.setSpacing(8);
    row_.addWidget(&symbol_, 0, Qt::AlignTop);
    row_.addLayout(&column_, 1);
    setLayout(&row_);
}

} // namespace sorvik
