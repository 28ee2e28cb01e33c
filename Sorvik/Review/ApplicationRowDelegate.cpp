/*
 * Paints one application row straight from the model's roles: a tint if selected, the icon, the
 * name above the detail, and a frame if focused. sizeHint() and paint() use the same two fonts and
 * the same one-pixel gap between the lines, so the height reserved fits what is drawn. No state is
 * kept between rows.
 */
#include "Sorvik/Review/ApplicationRowDelegate.hpp"

#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Review/ApplicationListModel.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

constexpr int padding = 6;
constexpr int inset = 8;
constexpr int spacing = 10;

QFont nameFont() {
    return textFont(TextStyle::body);
}

QFont detailFont() {
    return textFont(TextStyle::caption);
}

} // namespace

QSize ApplicationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // With line heights of 17 and 14 the text needs 32 pixels; the row takes the larger of that
    // and the icon, plus 12 of padding.
    const int text = QFontMetrics(nameFont()).height() + 1 + QFontMetrics(detailFont()).height();
    return {option.rect.width(), 2 * padding + std::max(iconSize, text)};
}

void ApplicationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The view uses one painter for many rows, so pen, font and render hints are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // One pixel off the top and bottom leaves a gap of two between the tints of neighbouring rows.
    const auto rect = option.rect.adjusted(inset, 1, -inset, -1);
    if (index.data(ApplicationListModel::selectedRole).toBool()) {
        auto tint = option.palette.color(QPalette::Highlight);
        // Replaces the alpha of the highlight colour, keeping it faint enough for the text, which
        // has the same colour whether selected or not.
        tint.setAlphaF(0.16);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect), 6, 6);
        painter->fillPath(shape, tint);
    }
    const auto icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect iconRect(rect.left() + inset, rect.top() + (rect.height() - iconSize) / 2, iconSize,
                         iconSize);
    icon.paint(painter, iconRect);
    // QRect::right() is the last pixel inside, hence the 1. In a row 300 wide starting at 0, a 32
    // pixel icon covers 16 to 47, the text starts at 58 and gets 291 - 8 - 58 = 225 pixels.
    const int left = iconRect.right() + 1 + spacing;
    // A very narrow row would give a negative width, so it stops at zero.
    const int width = std::max(0, rect.right() - inset - left);
    const QFontMetrics name(nameFont());
    const QFontMetrics detail(detailFont());
    // Centres the two lines and the pixel between them as one block, separately from the icon.
    const int top = rect.top() + (rect.height() - name.height() - 1 - detail.height()) / 2;
    painter->setFont(nameFont());
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->drawText(QRect(left, top, width, name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      name.elidedText(index.data().toString(), Qt::ElideRight, width));
    painter->setFont(detailFont());
    painter->setPen(Theme::secondaryLabel().resolved(option.palette));
    painter->drawText(
        QRect(left, top + name.height() + 1, width, detail.height()), Qt::AlignLeft | Qt::AlignVCenter,
        detail.elidedText(index.data(ApplicationListModel::detailRole).toString(), Qt::ElideRight, width));
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = rect;
        focus.palette = option.palette;
        focus.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

} // namespace sorvik
