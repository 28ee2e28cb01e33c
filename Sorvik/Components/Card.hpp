// The card look shared by the screens: content padded on every edge over a rounded, lightly filled
// and outlined rectangle. A card lays its content out in one row or one column.
#pragma once

#include <QBoxLayout>
#include <QPainter>
#include <QWidget>

namespace sorvik {

class Card : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 14;

    Card(QBoxLayout::Direction direction, int padding, int spacing, QWidget* parent = nullptr);

    QBoxLayout& content() { return content_; }
    // The card's look in the rectangle, for rows that lists paint themselves.
    static void paint(QPainter& painter, const QRect& rect, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBoxLayout content_;
};

} // namespace sorvik
