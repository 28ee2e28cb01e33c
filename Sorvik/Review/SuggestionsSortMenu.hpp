// The suggestions screen's toolbar menu: the order in which each group lists its candidates, then
// which groups the screen shows.
#pragma once

#include "Sorvik/Controllers/SuggestionsController.hpp"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>
#include <array>

namespace sorvik {

class SuggestionsSortMenu : public QToolButton {
    Q_OBJECT

public:
    // The group toggles, in declaration order.
    static constexpr auto groups = suggestionGroupTable.allCases();

    explicit SuggestionsSortMenu(SuggestionsController& suggestions, QWidget* parent = nullptr);

    QMenu& sortMenu() { return menu_; }

protected:
    // Redraws the symbol in the new palette's text colour.
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void refreshOrder();
    void refreshGroups();
    void showGroup(SuggestionGroup group, bool on);
    void refreshSymbol();

    SuggestionsController& suggestions_;
    QMenu menu_;
    QActionGroup orders_{this};
    // Owned by the menu, in the order of `allSuggestionSortOrders` and `groups`.
    std::array<QAction*, allSuggestionSortOrders.size()> orderItems_{};
    std::array<QAction*, groups.size()> groupItems_{};
};

} // namespace sorvik
