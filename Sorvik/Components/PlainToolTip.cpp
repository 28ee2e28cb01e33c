#include "Sorvik/Components/PlainToolTip.hpp"

namespace sorvik {

QString plainToolTip(const QString& text) {
    if (text.isEmpty())
        return {};
    // Runs of spaces would otherwise fold into one, and a line break would be no break.
    auto escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(escaped);
}

} // namespace sorvik
