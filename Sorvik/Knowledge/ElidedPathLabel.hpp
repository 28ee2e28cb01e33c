// A path on at most two lines, broken anywhere, its middle left out when it needs more; the whole
// path is the tooltip and the accessible name.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"

#include <QWidget>

namespace sorvik {

class ElidedPathLabel final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumLines = 2;

    ElidedPathLabel(const QString& path, const QFont& font, ThemeColor color, QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    // The text as drawn at the current width.
    QString shownText() const { return shownText(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText(int width) const;

    QString path_;
    ThemeColor color_;
};

} // namespace sorvik
