/*
 * Builds the pane once from the links available at construction: support card, link rows, then
 * updates, in the order the sections are added to the form. Each link row is a button that hands
 * its destination to the link controller on a click. linkRows_ and rowDestinations_ run in
 * parallel, so that refreshIcons can find each row's symbol again when the palette changes.
 */
#include "Sorvik/Settings/SupportSettings.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QEvent>

namespace sorvik {

SupportSettings::SupportSettings(LinkController& links, const ReleaseConfiguration& configuration,
                                 QWidget* parent)
    : QWidget(parent), links_(links), updates_(localized("Updates")),
      installedVersion_(localized("Installed version")),
      checkForUpdates_(localized("Check for Updates on the Website")),
      updatesNote_(localized("Sorvik does not download updates by itself. New versions are published on the "
                             "website with release notes and checksums.")) {
    setObjectName("supportSettings");
    using Destination = LinkController::Destination;
    if (links_.isAvailable(Destination::support)) {
        // Section and card live in optionals and are handed on by reference, so both must exist
        // before addRow and must not be emplaced again later.
        supportSection_.emplace();
        supportCard_.emplace(links_, false);
        supportSection_->addRow(*supportCard_);
        // The card draws its own card look; the section adds only the spacing of a group.
        supportSection_->rows().setContentsMargins(0, 0, 0, 0);
        form_.addSection(*supportSection_);
    }
    // Unavailable destinations are skipped and the rest keep their order: with just a website and
    // a contact link there are two rows, website first.
    for (const auto destination : listedDestinations) {
        if (!links_.isAvailable(destination))
            continue;
        // A build without links shows no empty card for them.
        if (!linksSection_) {
            linksSection_.emplace(localized("Links"));
            form_.addSection(*linksSection_);
        }
        const auto title = LinkController::title(destination);
        // "&" is the button's mnemonic mark; the titles mean it as a word ("Contact & Help").
        auto row = std::make_unique<QPushButton>(QString(title).replace('&', "&&"));
        // Takes the title before the doubling, so that assistive technologies read "Contact &
        // Help" and not "Contact && Help".
        row->setAccessibleName(title);
        row->setObjectName("link." + QString::fromUtf8(LinkController::destinationTable.name(destination)));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        // The destination is captured by value, since the loop variable is gone by the time of a
        // click.
        connect(row.get(), &QPushButton::clicked, this, [this, destination] { links_.open(destination); });
        linksSection_->addRow(*row);
        linksSection_->rows().setAlignment(row.get(), Qt::AlignLeading);
        // The last use of row: the move leaves it null. The vector owns the button from here, and
        // its address stays the same when the vector grows.
        linkRows_.push_back(std::move(row));
        // Pushed together with the row above; a row without its destination would shift the icons
        // of those after it.
        rowDestinations_.push_back(destination);
    }

    installedVersion_.setValue(QString::fromStdString(configuration.versionDescription()));
    // The button opens the release notes page, so without that link it stays visible but disabled.
    checkForUpdates_.setEnabled(links_.isAvailable(Destination::releaseNotes));
    connect(&checkForUpdates_, &QPushButton::clicked, this,
            [this] { links_.open(LinkController::Destination::releaseNotes); });
    updates_.addRow(installedVersion_);
    updates_.addRow(checkForUpdates_);
    // setAlignment affects only a widget already in the layout, so it follows addRow.
    updates_.rows().setAlignment(&checkForUpdates_, Qt::AlignLeading);
    updates_.addRow(updatesNote_);
    form_.addSection(updates_);

    layout_.setContentsMargins(0, 0, 0, 0);
    layout_.addWidget(&form_);
    setLayout(&layout_);
    // Comes last because it walks the rows built above.
    refreshIcons();
}

std::string_view SupportSettings::symbolName(LinkController::Destination destination) {
    using Destination = LinkController::Destination;
    switch (destination) {
    case Destination::support:
        return "heart";
    case Destination::website:
        return "globe";
    case Destination::privacy:
        return "hand.raised";
    case Destination::releaseNotes:
        return "doc.text";
    case Destination::download:
        return "arrow.down.circle";
    case Destination::contact:
        return "questionmark.bubble";
    }
    // Reached only by a value outside the cases above. With no default label, compilers can warn
    // when a new destination lacks a case.
    return "link";
}

void SupportSettings::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

void SupportSettings::refreshIcons() {
    for (std::size_t index = 0; index < linkRows_.size(); ++index) {
        auto& row = *linkRows_[index];
        // The icon is rendered in the palette's current button text colour, so it has to be made
        // again after a palette change.
        row.setIcon(SystemSymbol::tintedIcon(symbolName(rowDestinations_[index]), row.iconSize().width(), row,
                                             QPalette::ButtonText));
    }
}

} // namespace sorvik
