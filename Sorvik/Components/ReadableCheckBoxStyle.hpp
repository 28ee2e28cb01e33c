// The application's style, but for a checkbox's box, which is drawn as the lists draw theirs: the
// style's own can all but vanish on a dark window. Set on a checkbox that stands on the window's
// background.
#pragma once

#include <QProxyStyle>

namespace sorvik {

class ReadableCheckBoxStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace sorvik
