/*
 * The constructor sets the whole look once, so cards of differing heights lie over whatever is
 * behind the list.
 */
#include "Sorvik/Components/CardListView.hpp"

#include <QScrollBar>

namespace sorvik {

CardListView::CardListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    // Resizing the view lays the rows out again, which heights that follow the width depend on.
    setResizeMode(QListView::Adjust);
    // The screen's canvas shows through.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    auto colors = palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
    verticalScrollBar()->setSingleStep(24);
}

} // namespace sorvik
