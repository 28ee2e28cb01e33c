/*
 * Looks its icon up once, when made, and paints it into a fixed square.
 */
#include "Sorvik/Components/ApplicationIcon.hpp"

#include <QPainter>

namespace sorvik {

ApplicationIcon::ApplicationIcon(const QString& path, int size, ApplicationIconCache& cache, QWidget* parent)
    : QWidget(parent), icon_(cache.icon(path)), size_(size) {
    setObjectName("applicationIcon");
    setFixedSize(size_, size_);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ApplicationIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // In device pixels, to keep the icon sharp: size 32 at a ratio of 2 asks for 64 by 64.
    const QSize device = QSize(size_, size_) * devicePixelRatioF();
    painter.drawPixmap(rect(), icon_.pixmap(device));
}

} // namespace sorvik
