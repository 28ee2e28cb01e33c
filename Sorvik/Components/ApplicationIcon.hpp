// The icon of an application or any other item, square, from the process's icon cache. Decoration:
// the item's name always stands beside it.
#pragma once

#include "Sorvik/Components/ApplicationIconCache.hpp"

#include <QWidget>

namespace sorvik {

class ApplicationIcon : public QWidget {
    Q_OBJECT

public:
    ApplicationIcon(const QString& path, int size,
                    ApplicationIconCache& cache = ApplicationIconCache::shared(), QWidget* parent = nullptr);

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    int size_;
};

} // namespace sorvik
