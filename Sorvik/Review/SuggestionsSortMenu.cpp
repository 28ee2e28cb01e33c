/*
 * Builds a tool button whose menu offers sort orders, one at a time, and groups that are ticked
 * independently. The controller holds the choice: a click passes the new value to it, and
 * refreshOrder and refreshGroups set the ticks from its state when its signals report a change.
 * The menu has to be built before either of them runs, since both go through the action pointers
 * that buildMenu stores.
 */
#include "Sorvik/Review/SuggestionsSortMenu.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"

#include <QEvent>

namespace sorvik {

SuggestionsSortMenu::SuggestionsSortMenu(SuggestionsController& suggestions, QWidget* parent)
    : QToolButton(parent), suggestions_(suggestions) {
    setObjectName("suggestionsSortMenu");
    setText(DisplayFormat::text("Sort and Filter"));
    setAccessibleName(text());
    setToolTip(DisplayFormat::text("Sort and filter suggestions"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    buildMenu();
    setMenu(&menu_);
    connect(&suggestions_, &SuggestionsController::sortOrderChanged, this,
            &SuggestionsSortMenu::refreshOrder);
    connect(&suggestions_, &SuggestionsController::visibleGroupsChanged, this,
            &SuggestionsSortMenu::refreshGroups);
    // The signals report later changes only, so the ticks for the present state are set once here.
    refreshOrder();
    refreshGroups();
    refreshSymbol();
}

void SuggestionsSortMenu::buildMenu() {
    menu_.setObjectName("suggestionsSortMenu.items");
    menu_.addSection(DisplayFormat::text("Sort by"))->setObjectName("sortBy");
    // Ticking one order clears the one ticked before.
    orders_.setExclusive(true);
    for (std::size_t index = 0; index < allSuggestionSortOrders.size(); ++index) {
        const auto order = allSuggestionSortOrders[index];
        // "&&": a single ampersand would mark a shortcut letter.
        auto* item = menu_.addAction(title(order).replace('&', "&&"));
        orderItems_[index] = item;
        item->setObjectName("sortOrder." + QString::fromUtf8(rawValue(order)));
        item->setCheckable(true);
        orders_.addAction(item);
        connect(item, &QAction::triggered, this, [this, order] { suggestions_.setSortOrder(order); });
    }
    menu_.addSeparator();
    for (std::size_t index = 0; index < groups.size(); ++index) {
        const auto group = groups[index];
        auto* item = menu_.addAction(QString::fromStdString(title(group)).replace('&', "&&"));
        groupItems_[index] = item;
        item->setObjectName("visibleGroup." + QString::fromUtf8(rawValue(group)));
        item->setCheckable(true);
        // Triggered by the user only: the checks the controller's changes set do not come back.
        connect(item, &QAction::triggered, this, [this, group](bool on) { showGroup(group, on); });
    }
}

// `on` is the tick after the click, as a checkable action flips before it emits triggered. With
// groups A and B visible, unticking B hands over a set of A alone; unticking the last one hands
// over an empty set.
void SuggestionsSortMenu::showGroup(SuggestionGroup group, bool on) {
    // `auto` takes a copy, so this edit leaves the controller's own set alone until
    // setVisibleGroups is called.
    auto visible = suggestions_.visibleGroups();
    if (on)
        visible.insert(group);
    else
        visible.erase(group);
    suggestions_.setVisibleGroups(std::move(visible));
}

void SuggestionsSortMenu::refreshOrder() {
    for (std::size_t index = 0; index < allSuggestionSortOrders.size(); ++index)
        orderItems_[index]->setChecked(allSuggestionSortOrders[index] == suggestions_.sortOrder());
}

void SuggestionsSortMenu::refreshGroups() {
    for (std::size_t index = 0; index < groups.size(); ++index)
        groupItems_[index]->setChecked(suggestions_.visibleGroups().contains(groups[index]));
}

void SuggestionsSortMenu::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshSymbol();
}

void SuggestionsSortMenu::refreshSymbol() {
    setIcon(SystemSymbol::tintedIcon("arrow.up.arrow.down.circle", iconSize().width(), *this,
                                     QPalette::ButtonText));
}

} // namespace sorvik
