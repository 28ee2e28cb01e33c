// A column of content on a faintly tinted rounded rectangle: the uncertainty box, the conflicts
// block and the box of what a search leaves out.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"

#include <QVBoxLayout>
#include <QWidget>

namespace sorvik {

class TintedPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 8;

    TintedPanel(ThemeColor tint, double opacity, int padding, int spacing, QWidget* parent = nullptr);

    QVBoxLayout& content() { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeColor tint_;
    double opacity_;
    QVBoxLayout content_;
};

} // namespace sorvik
