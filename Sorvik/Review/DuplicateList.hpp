// The duplicate groups as one list over a model of its own: only the rows in view are drawn. A
// click works the Review checkbox or the reveal button under it; Space works the checkbox of the
// row the keyboard is on, and → reaches its reveal button.
#pragma once

#include "Sorvik/Components/TargetListView.hpp"
#include "Sorvik/Review/DuplicateRowDelegate.hpp"
#include "Sorvik/Review/DuplicateRowModel.hpp"

namespace sorvik {

class DuplicateList final : public TargetListView<DuplicateRowModel, DuplicateRowDelegate> {
    Q_OBJECT

public:
    explicit DuplicateList(QWidget* parent = nullptr);

    QRect targetRect(int row, Target target) const override;

signals:
    void triggered(int row, DuplicateRowDelegate::Target target);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void clicked(int row, Target target) override;
};

} // namespace sorvik
