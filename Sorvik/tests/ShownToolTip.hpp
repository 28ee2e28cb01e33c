// What a tooltip shows a reader, as Qt's tooltip shows it: as rich text when the text looks like
// markup, else as it is; and a name that holds what a tooltip could misread. A file cannot be named
// so on disk, its "/" parting a folder from a file, but a path can end so.
#pragma once

#include <QString>
#include <QTextDocument>

namespace sorvik::testing {

// An ampersand, a tag and quotes.
inline const QString oddName = QStringLiteral("Tom & Jerry's \"mix\" <b>1</b>.txt");
// An ampersand and quotes with no "<": escaped, such a text has nothing that makes Qt read it as
// rich text, so it would show its entities.
inline const QString ampersandName = QStringLiteral("Tom & Jerry's \"mix\".txt");

inline QString shownToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace sorvik::testing
