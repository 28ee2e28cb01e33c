// The header's line on what of the focused folder the scan did not read: the warning's symbol and
// its text in the warning colour, wrapped over no more lines than the figures beside it take, the
// end of the text left out past them. The whole text is its tooltip and its accessible name.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace sorvik {

class ScanStateLine final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumLines = 2;

    explicit ScanStateLine(const QString& text, QWidget* parent = nullptr);

    // The text whole, as given.
    const QString& text() const { return text_; }
    // The lines as drawn at the current width.
    QStringList shownLines() const { return shown(textWidth(width())).lines; }
    bool isElided() const { return shown(textWidth(width())).elided; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The narrowest width that shows the text whole on its lines.
    QSize sizeHint() const override;
    // The symbol and a few characters.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shown {
        QStringList lines;
        bool elided = false;
    };

    int symbolSize() const;
    // The room beside the symbol.
    int textWidth(int width) const;
    Shown shown(int textWidth) const;

    QString text_;
};

} // namespace sorvik
