// The transient banner laid over the top of the detail column: the banner centre's message with its
// symbol in a capsule that slides down from the top edge and fades in, and leaves the same way.
// With no banner it shows nothing. It takes clicks from the content below it only while it shows a
// banner that opens a section.
#pragma once

#include "Sorvik/Services/BannerCenter.hpp"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>
#include <string>

namespace sorvik {

class BannerOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int topOffset = 10;

    // `column` is the widget it lies over; it follows that widget's size.
    BannerOverlay(const BannerCenter& banners, QWidget& column);

    // The message of the banner shown or being shown; empty while none.
    const QString& message() const { return message_; }

    // Where the capsule lies in the column; the widget's margins hold its shadow.
    QRect capsuleGeometry() const { return capsuleRect().translated(pos()); }

    QSize sizeHint() const override;

signals:
    // A click on a banner that opens a section.
    void opened(AppSection section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void present(const std::optional<BannerCenter::Banner>& banner);
    void animate(bool entering);
    QPoint restingPosition() const;
    QRect capsuleRect() const;

    const BannerCenter& banners_;
    QString message_;
    std::string symbolName_;
    std::optional<AppSection> opens_;
    QGraphicsOpacityEffect fade_;
    QPropertyAnimation slide_;
    QPropertyAnimation opacity_;
};

} // namespace sorvik
