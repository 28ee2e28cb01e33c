// The toolbar menu that picks the top-level categories the storage map highlights: "Show All", then
// one toggle per family. Its symbol is filled while any family is highlighted.
#pragma once

#include "Sorvik/Controllers/ExplorerController.hpp"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <array>
#include <string_view>

namespace sorvik {

class CategoryFilterMenu : public QToolButton {
    Q_OBJECT

public:
    // The families offered, in menu order.
    static constexpr std::array families{
        FileCategory::caches,      FileCategory::logs,
        FileCategory::browserData, FileCategory::developerArtifacts,
        FileCategory::downloads,   FileCategory::applications,
        FileCategory::largeMedia,  FileCategory::virtualMachines,
        FileCategory::archives,    FileCategory::userData,
        FileCategory::documents,   FileCategory::systemData,
        FileCategory::unknown,
    };

    explicit CategoryFilterMenu(ExplorerController& explorer, QWidget* parent = nullptr);

    QMenu& familiesMenu() { return menu_; }
    // The symbol the label shows now.
    std::string_view symbolName() const;

protected:
    // Redraws the symbols in the new palette's text colours.
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void refresh();
    void refreshMenuSymbols();
    void setHighlighted(FileCategory family, bool on);

    ExplorerController& explorer_;
    QMenu menu_;
    // Owned by the menu, in the order of `families`.
    std::array<QAction*, families.size()> familyItems_{};
};

} // namespace sorvik
