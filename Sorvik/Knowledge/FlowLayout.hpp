// Small items, such as badges, laid out left to right that go on to a new line where the width runs
// out, rather than widening the column they are in; each line's items are centred on it. An item is
// as wide as it asks, and a text that wraps as wide as it may be, both at most the line's width.
// Main thread.
#pragma once

#include <QLayout>
#include <memory>
#include <vector>

namespace sorvik {

class FlowLayout final : public QLayout {
    Q_OBJECT

public:
    // `spacing` between items on a line, `lineSpacing` between lines.
    FlowLayout(int spacing, int lineSpacing);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Every item on one line.
    QSize sizeHint() const override;
    // The widest item's least width.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect`, placing them only when `place` is set; the height they take.
    int arrange(const QRect& rect, bool place) const;

    std::vector<std::unique_ptr<QLayoutItem>> items_;
    int lineSpacing_;
};

} // namespace sorvik
