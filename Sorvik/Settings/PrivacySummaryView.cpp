/*
 * Builds a fixed column of statements once, from text that does not depend on the user's settings.
 * The labels are the only record of the text, and statements() reads it back from them, so its
 * result matches the column.
 */
#include "Sorvik/Settings/PrivacySummaryView.hpp"

#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

PrivacySummaryView::PrivacySummaryView(const LinkController& links, QWidget* parent) : QWidget(parent) {
    setObjectName("privacySummary");
    column_.setContentsMargins(0, 0, 0, 0);
    column_.setSpacing(8);
    // Adds each label to the list and the column together, so both keep the same order. The list
    // holds pointers because the layout needs addresses that stay put while the vector grows.
    const auto add = [this](const QString& text, const char* symbol) {
        lines_.push_back(std::make_unique<SymbolLabel>(text, symbol, TextStyle::callout));
        column_.addWidget(lines_.back().get());
    };
    add(localized(
            "What is scanned: names, sizes, dates and types of items in the folders you choose. Contents are "
            "read only for the optional duplicate analysis."),
        "doc.text.magnifyingglass");
    add(localized(
            "What stays on this computer: everything. Scan results, the cleanup journal and fingerprints "
            "are stored locally."),
        "lock.laptopcomputer");
    add(localized("Network: Sorvik makes no network connections. Links such as Release Notes open in your "
                  "browser."),
        "network.slash");
    // Fixed: this version has no model, whatever the switch in the settings says.
    add(localized("Optional intelligence: off. Built-in rules decide every safety level."), "cpu");
    // Decided once at construction; without a support destination the list simply ends one
    // statement earlier.
    if (links.isAvailable(LinkController::Destination::support))
        add(localized("Support links: Sorvik sends nothing to the support page. Anything you enter there is "
                      "between you and that site."),
            "heart");
    setLayout(&column_);
}

QStringList PrivacySummaryView::statements() const {
    QStringList texts;
    for (const auto& line : lines_)
        texts << line->text();
    return texts;
}

} // namespace sorvik
