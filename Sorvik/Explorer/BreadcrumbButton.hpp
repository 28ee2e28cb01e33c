// One folder of the explorer's path from the scan root: a plain button with the folder's name; the
// focused folder's, the last, is semibold on a capsule in the accent colour. Given less room than its
// name needs, it shows the name's first characters and an ellipsis, the whole name in its tooltip.
#pragma once

#include <QAbstractButton>

namespace sorvik {

class BreadcrumbButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 6;
    static constexpr int verticalPadding = 3;
    static constexpr double capsuleOpacity = 0.12;

    BreadcrumbButton(const QString& name, bool isLast, QWidget* parent = nullptr);

    bool isLast() const { return isLast_; }
    // The name as the button shows it at its width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    // The whole name.
    QSize sizeHint() const override;
    // The name's first three characters and the ellipsis, or the whole name when it is that short.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int textWidth() const;

    const bool isLast_;
};

} // namespace sorvik
