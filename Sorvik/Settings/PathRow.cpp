/*
 * Keeps the full path apart from what the label shows. The constructor and each resize cut it anew
 * from the stored text, never from the shortened one, so widening the row brings hidden characters
 * back.
 */
#include "Sorvik/Settings/PathRow.hpp"

#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/TextStyle.hpp"

#include <QFontDatabase>
#include <algorithm>

namespace sorvik {

PathRow::PathRow(const std::string& path, const QString& action, QWidget* parent)
    : QWidget(parent), path_(path), text_(QString::fromStdString(path)), button_(action) {
    auto font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(textFont(TextStyle::callout).pointSizeF());
    label_.setFont(font);
    // Characters in a path that look like markup are shown literally.
    label_.setTextFormat(Qt::PlainText);
    label_.setToolTip(plainToolTip(text_));
    label_.setAccessibleName(text_);
    // The row's width decides how much of the path shows, never the path the row's width.
    label_.setMinimumWidth(1);
    label_.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    button_.setAccessibleName(action + " " + text_);
    row_.setContentsMargins(0, 0, 0, 0);
    row_.addWidget(&label_, 1);
    row_.addWidget(&button_);
    setLayout(&row_);
    elide();
}

void PathRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

void PathRow::elide() {
    // The width is kept at 1 or more, so a label not yet laid out still gets a valid limit.
    label_.setText(label_.fontMetrics().elidedText(text_, Qt::ElideMiddle, std::max(label_.width(), 1)));
}

} // namespace sorvik
