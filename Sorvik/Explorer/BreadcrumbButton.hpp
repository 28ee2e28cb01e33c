// One folder of the explorer's path from the scan root: a plain button with the folder's name; the
// focused folder's, the last, is semibold on a capsule in the accent colour.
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
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool isLast_;
};

} // namespace sorvik
