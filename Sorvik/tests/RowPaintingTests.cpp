// The painted rows' controls stand out from what they are drawn on, in the palettes desktops hand
// to the application, on a card and on a selected row.
#include "PixelContrast.hpp"
#include "Sorvik/Components/Contrast.hpp"
#include "Sorvik/Components/RowPainting.hpp"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

struct NamedPalette {
    const char* name;
    QPalette palette;
};

// Qt's own light palette, a dark one whose accent is Qt's default dark blue, a dark one with a
// GTK dark theme's blue, and a light one whose accent is as pale as the card.
std::vector<NamedPalette> palettes() {
    QPalette defaultDark(QColor(53, 53, 53), QColor(40, 40, 40));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        defaultDark.setColor(role, QColor(235, 235, 235));
    auto gtkDark = defaultDark;
    gtkDark.setColor(QPalette::Window, QColor(36, 36, 36));
    gtkDark.setColor(QPalette::Highlight, QColor(53, 132, 228));
    QPalette paleAccent(QColor(239, 239, 239), QColor(239, 239, 239));
    paleAccent.setColor(QPalette::Highlight, QColor(230, 236, 245));
    paleAccent.setColor(QPalette::HighlightedText, Qt::white);
    return {{"light", QPalette(QColor(239, 239, 239), QColor(239, 239, 239))},
            {"dark with the default accent", defaultDark},
            {"GTK dark", gtkDark},
            {"pale accent", paleAccent}};
}

TEST(RowPainting, CheckboxesStandOutFromTheirRowAndTheCheckFromTheBox) {
    const QRect box(QPoint(4, 4), RowPainting::indicatorSize());
    for (const auto& [name, palette] : palettes())
        for (const bool selected : {false, true})
            for (const bool checked : {false, true}) {
                SCOPED_TRACE(std::string(name) + (selected ? ", selected" : "") +
                             (checked ? ", checked" : ", unchecked"));
                QStyleOptionViewItem option;
                option.palette = palette;
                if (selected)
                    option.state |= QStyle::State_Selected;
                const auto background =
                    selected ? palette.color(QPalette::Highlight) : RowPainting::cardColor(palette);
                QImage image(box.size() + QSize(8, 8), QImage::Format_RGB32);
                image.fill(background);
                {
                    QPainter painter(&image);
                    RowPainting::paintCheckbox(painter, box, checked, true, option);
                }
                EXPECT_GE(testing::strongestContrast(image, box, background), 3);
                if (checked) {
                    // The fill, clear of the check along the top edge.
                    const auto fill = image.pixelColor(box.center().x(), box.top() + 2);
                    EXPECT_GE(Contrast::ratio(fill, background), 3);
                    EXPECT_GE(testing::strongestContrast(image, box, fill), 3);
                }
            }
}

TEST(RowPainting, TheKeyboardsFrameStandsOutFromTheCard) {
    for (const auto& [name, palette] : palettes()) {
        SCOPED_TRACE(name);
        const auto card = RowPainting::cardColor(palette);
        QImage image(120, 40, QImage::Format_RGB32);
        image.fill(card);
        {
            QPainter painter(&image);
            RowPainting::paintFocus(painter, {image.rect(), 14}, palette);
        }
        for (const auto& point : {QPoint(60, 0), QPoint(60, 1), QPoint(0, 20), QPoint(119, 20)})
            EXPECT_GE(Contrast::ratio(image.pixelColor(point), card), 3) << point.x() << "," << point.y();
        EXPECT_EQ(image.pixel(60, 20), card.rgb()) << "the frame leaves the row's inside alone";
    }
}

} // namespace
} // namespace sorvik
