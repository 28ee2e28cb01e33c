// The duplicate groups as one list over a model of its own: only the rows in view are drawn. A
// click works the Review checkbox or the reveal button under it; Space works the checkbox of the
// row the keyboard is on.
#pragma once

#include "Sorvik/Components/TargetListView.hpp"
#include "Sorvik/Review/DuplicateRowDelegate.hpp"
#include "Sorvik/Review/DuplicateRowModel.hpp"

namespace sorvik {

class DuplicateList final : public TargetListView<DuplicateRowDelegate::Target> {
    Q_OBJECT

public:
    using Target = DuplicateRowDelegate::Target;

    explicit DuplicateList(QWidget* parent = nullptr);

    DuplicateRowModel& rows() { return model_; }
    const DuplicateRowModel& rows() const { return model_; }
    QRect targetRect(int row, Target target) const;

signals:
    void triggered(int row, DuplicateRowDelegate::Target target);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    std::pair<int, Target> targetAt(const QPoint& point) const override;
    void clicked(int row, Target target) override;

    DuplicateRowModel model_;
    DuplicateRowDelegate delegate_;
};

} // namespace sorvik
