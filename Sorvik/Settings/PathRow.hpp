// One stored path in a settings list (an exclusion, a granted folder) with the button that removes
// it: the path on one line in a fixed-width font, cut in the middle when it is too long, and whole
// in its tooltip.
#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <string>

namespace sorvik {

class PathRow : public QWidget {
    Q_OBJECT

public:
    PathRow(const std::string& path, const QString& action, QWidget* parent = nullptr);

    const std::string& path() const { return path_; }
    QString shownText() const { return label_.text(); }
    QPushButton& button() { return button_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    std::string path_;
    QString text_;
    QHBoxLayout row_;
    QLabel label_;
    QPushButton button_;
};

} // namespace sorvik
