// The capsule that says how a leftover was tied to its application: "Matched by name only" in
// orange with a question mark, any other tie in the secondary colour with a seal. Painted into the
// rows of the uninstall screen's item list.
#pragma once

#include "Sorvik/Components/RowArtwork.hpp"
#include "SorvikUninstall/LeftoverMatch.hpp"

#include <QFont>
#include <QPainter>
#include <QString>
#include <string>

namespace sorvik {

class MatchBadge {
public:
    explicit MatchBadge(LeftoverMatch match) : match_(match) {}

    QString title() const;
    std::string symbolName() const;
    // "matchByName" or "matchExact".
    QString identifier() const;
    QColor color(const QPalette& palette) const;
    QSize size() const;
    void paint(QPainter& painter, const QPoint& at, const QPalette& palette, const RowArtwork& artwork,
               qreal ratio) const;

private:
    static QFont font();

    LeftoverMatch match_;
};

} // namespace sorvik
