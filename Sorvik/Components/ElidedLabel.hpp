// A themed label on one line that leaves out part of its text where its width falls short: it asks
// for the whole text's width but takes any width of a few characters or more. The whole text is its
// tooltip and its accessible name, so nothing is lost to a pointer or a screen reader.
#pragma once

#include "Sorvik/Components/ThemedLabel.hpp"

namespace sorvik {

class ElidedLabel : public ThemedLabel {
    Q_OBJECT

public:
    ElidedLabel(const QString& text, TextStyle style, std::optional<ThemeColor> color = std::nullopt,
                Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);

    // The text whole, as given.
    const QString& wholeText() const { return whole_; }
    // Whether part of the text is left out at the current width.
    bool isElided() const { return text() != whole_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString whole_;
    Qt::TextElideMode mode_;
};

} // namespace sorvik
