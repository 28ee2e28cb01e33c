// What a screen reader learns of a list's rows, through the interfaces Qt gives assistive tools.
#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <ostream>

namespace sorvik::testing {

// A row's box as the reader announces it.
struct AccessibleBox {
    bool checkable = false;
    bool checked = false;

    bool operator==(const AccessibleBox&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const AccessibleBox& box) {
        return out << (box.checkable ? "checkable" : "not checkable") << ", "
                   << (box.checked ? "checked" : "not checked");
    }
};

inline AccessibleBox accessibleBox(QAbstractItemView& list, int row) {
    auto* view = QAccessible::queryAccessibleInterface(&list);
    auto* table = view ? view->tableInterface() : nullptr;
    auto* cell = table ? table->cellAt(row, 0) : nullptr;
    if (!cell)
        return {};
    const auto state = cell->state();
    return {static_cast<bool>(state.checkable), static_cast<bool>(state.checked)};
}

} // namespace sorvik::testing
