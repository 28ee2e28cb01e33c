// A button drawn as a link: its title in the link colour, wrapping over as many lines as it needs,
// underlined under the pointer; a disabled one is drawn in the tertiary colour and cannot be pressed.
#pragma once

#include <QAbstractButton>
#include <QFont>

namespace sorvik {

class LinkButton final : public QAbstractButton {
    Q_OBJECT

public:
    LinkButton(const QString& title, const QFont& font, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect textBounds(int width) const;

    bool hovered_ = false;
};

} // namespace sorvik
