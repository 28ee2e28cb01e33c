// An assessment's item cards over a model of their own, as tall as its cards: the screen scrolls
// it with the rest of the assessment, and only the cards in view are drawn. A click works the
// checkbox line or "Show details"; Space ticks the card the keyboard is on, Return opens it.
#pragma once

#include "Sorvik/Components/TargetListView.hpp"
#include "Sorvik/Review/UninstallItemDelegate.hpp"
#include "Sorvik/Review/UninstallItemModel.hpp"

namespace sorvik {

class UninstallItemList final : public TargetListView<UninstallItemModel, UninstallItemDelegate> {
    Q_OBJECT

public:
    explicit UninstallItemList(QWidget* parent = nullptr);

    void setRows(std::vector<UninstallItemRow> rows);
    QRect targetRect(int row, Target target) const override;

signals:
    void triggered(int row, UninstallItemDelegate::Target target);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    void clicked(int row, Target target) override;
};

} // namespace sorvik
