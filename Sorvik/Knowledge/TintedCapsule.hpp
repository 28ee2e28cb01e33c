// A small capsule with a symbol and a title drawn in one colour over a faint fill of the same
// colour: the look of the evidence-tier and community badges.
#pragma once

#include "Sorvik/Components/ThemeColor.hpp"

#include <QString>
#include <QWidget>
#include <string>

namespace sorvik {

class TintedCapsule : public QWidget {
    Q_OBJECT

public:
    static constexpr double fillOpacity = 0.18;

    TintedCapsule(QString title, std::string symbolName, ThemeColor color, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const std::string& symbolName() const { return symbolName_; }
    const ThemeColor& color() const { return color_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int symbolSize() const;

    QString title_;
    std::string symbolName_;
    ThemeColor color_;
};

} // namespace sorvik
