/*
 * Keeps a checkable menu in step with the controller's set of highlighted families. A click on an
 * entry goes to the controller, through setHighlighted() or the Show All action, and
 * highlightedFamiliesChanged brings refresh(), which sets the checks and the button's icon. No
 * copy of the set is kept here. Entry i of familyItems_ belongs to entry i of families, and the
 * loops rely on that.
 */
#include "Sorvik/Explorer/CategoryFilterMenu.hpp"

#include "Sorvik/Components/DisplayFormat.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"

#include <QEvent>
#include <QStyle>

namespace sorvik {

CategoryFilterMenu::CategoryFilterMenu(ExplorerController& explorer, QWidget* parent)
    : QToolButton(parent), explorer_(explorer) {
    setObjectName("categoryFilterMenu");
    setText(DisplayFormat::text("Highlight"));
    setAccessibleName(text());
    setToolTip(DisplayFormat::text("Highlight categories"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    // Must come before the first refresh(), which uses the pointers in familyItems_; they are null
    // until the menu is built.
    buildMenu();
    setMenu(&menu_);
    connect(&explorer_, &ExplorerController::highlightedFamiliesChanged, this, &CategoryFilterMenu::refresh);
    refresh();
}

std::string_view CategoryFilterMenu::symbolName() const {
    return explorer_.highlightedFamilies().empty() ? "line.3.horizontal.decrease.circle"
                                                   : "line.3.horizontal.decrease.circle.fill";
}

void CategoryFilterMenu::buildMenu() {
    menu_.setObjectName("categoryFilterMenu.items");
    auto* showAll = menu_.addAction(DisplayFormat::text("Show All"));
    showAll->setObjectName("highlight.showAll");
    connect(showAll, &QAction::triggered, this, [this] { explorer_.setHighlightedFamilies({}); });
    menu_.addSeparator();
    for (std::size_t index = 0; index < families.size(); ++index) {
        const auto family = families[index];
        // "&&": a single ampersand ("Virtual Machines & Containers") would mark a shortcut letter.
        auto* item = menu_.addAction(QString::fromStdString(displayName(family)).replace('&', "&&"));
        familyItems_[index] = item;
        item->setObjectName("highlight." + QString::fromUtf8(rawValue(family)));
        item->setCheckable(true);
        // Triggered by the user only: the checks the controller's changes set do not come back.
        connect(item, &QAction::triggered, this, [this, family](bool on) { setHighlighted(family, on); });
    }
    // The menu is a window of its own and may take a new palette after the button.
    connect(&menu_, &QMenu::aboutToShow, this, &CategoryFilterMenu::refreshMenuSymbols);
    refreshMenuSymbols();
}

void CategoryFilterMenu::setHighlighted(FileCategory family, bool on) {
    // A copy takes the change, so the controller gets a whole new set and its own is altered only
    // through its setter.
    auto highlighted = explorer_.highlightedFamilies();
    if (on)
        highlighted.insert(family);
    else
        highlighted.erase(family);
    explorer_.setHighlightedFamilies(std::move(highlighted));
}

// Sets every check, not just the clicked one, since Show All can clear several at once.
void CategoryFilterMenu::refresh() {
    const auto& highlighted = explorer_.highlightedFamilies();
    for (std::size_t index = 0; index < families.size(); ++index)
        familyItems_[index]->setChecked(highlighted.contains(families[index]));
    setIcon(SystemSymbol::tintedIcon(symbolName(), iconSize().width(), *this, QPalette::ButtonText));
}

void CategoryFilterMenu::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    // The icons are tinted with a colour read when they are made, so a new palette needs new icons
    // on the button and in the menu.
    if (event->type() != QEvent::PaletteChange)
        return;
    refresh();
    refreshMenuSymbols();
}

void CategoryFilterMenu::refreshMenuSymbols() {
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu_);
    // The qualified name reaches the namespace's function that takes a family; the member
    // symbolName() would hide it. The colour comes from the menu's own palette, not the button's.
    for (std::size_t index = 0; index < families.size(); ++index)
        familyItems_[index]->setIcon(
            SystemSymbol::tintedIcon(sorvik::symbolName(families[index]), size, menu_, QPalette::WindowText));
}

} // namespace sorvik
