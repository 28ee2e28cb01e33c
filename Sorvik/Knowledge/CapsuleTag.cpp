/*
 * Draws a filled capsule the size of the widget and then has the base class paint its elided
 * caption over it.
 */
#include "Sorvik/Knowledge/CapsuleTag.hpp"

#include "Sorvik/Knowledge/KnowledgeStyle.hpp"

#include <QPainter>
#include <QPainterPath>

namespace sorvik {

CapsuleTag::CapsuleTag(const QString& text, QWidget* parent)
    : ElidedLabel(text, TextStyle::caption, std::nullopt, Qt::ElideRight, parent) {
    setContentsMargins(6, 2, 6, 2);
    // Maximum makes the size hint an upper bound: a row with spare room cannot stretch the tag,
    // while a tight one can still shrink it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void CapsuleTag::paintEvent(QPaintEvent* event) {
    {
        // The block ends this painter before the base class paints, since a widget can have only
        // one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule(rect());
        QPainterPath shape;
        shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(shape, KnowledgeStyle::quaternary().resolved(palette()));
    }
    ElidedLabel::paintEvent(event);
}

} // namespace sorvik
