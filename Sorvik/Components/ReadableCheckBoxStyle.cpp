/*
 * Takes over a single primitive, the checkbox's indicator, and hands all others to the proxied
 * style unchanged.
 */
#include "Sorvik/Components/ReadableCheckBoxStyle.hpp"

#include "Sorvik/Components/RowPainting.hpp"
#include "Sorvik/Components/Theme.hpp"

namespace sorvik {

void ReadableCheckBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                          QPainter* painter, const QWidget* widget) const {
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const auto& palette = option->palette;
    // Colours come from the option's palette, and the canvas is the background they are chosen
    // against, so the box suits only a control lying on it.
    RowPainting::paintCheckbox(*painter, option->rect, option->state & State_On,
                               option->state & State_Enabled, palette,
                               Theme::canvasBackground().resolved(palette));
}

} // namespace sorvik
