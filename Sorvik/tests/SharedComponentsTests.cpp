// The shared components: what each shows, what it announces, and what it does when used.
#include "ShownToolTip.hpp"
#include "Sorvik/Components/ApplicationIcon.hpp"
#include "Sorvik/Components/ApplicationIconCache.hpp"
#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/DisclosureCard.hpp"
#include "Sorvik/Components/ElidedLabel.hpp"
#include "Sorvik/Components/EmptyStateView.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/SafetyBadge.hpp"
#include "Sorvik/Components/StatTile.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace sorvik {
namespace {

// Only the window colour and its text are set: a grey of 40 out of 255 under white reads as dark,
// and the other roles keep the values of a default palette.
QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    palette.setColor(QPalette::WindowText, Qt::white);
    return palette;
}

TEST(SafetyBadge, ShowsAndAnnouncesTheLevel) {
    // Walks the whole table, so a level added to it is checked without a change here.
    for (const auto level : safetyLevelTable.allCases()) {
        SCOPED_TRACE(name(level));
        const SafetyBadge badge(level);
        EXPECT_EQ(badge.accessibleName().toStdString(), title(level));
        EXPECT_EQ(badge.accessibleDescription().toStdString(), summary(level));
        EXPECT_EQ(badge.toolTip().toStdString(), summary(level));
    }
}

TEST(SafetyBadge, CompactShowsOnlyTheSymbolButStillAnnouncesTheTitle) {
    const SafetyBadge regular(SafetyLevel::reviewRequired);
    const SafetyBadge compact(SafetyLevel::reviewRequired, true);
    // Less than half the width shows that the title takes no room in the compact form, while the
    // equal height lets both forms stand in one row.
    EXPECT_LT(compact.sizeHint().width(), regular.sizeHint().width() / 2);
    EXPECT_EQ(compact.sizeHint().height(), regular.sizeHint().height());
    EXPECT_EQ(compact.accessibleName(), "Review required");
}

TEST(SafetyBadge, ChangingTheLevelChangesWhatItSays) {
    SafetyBadge badge(SafetyLevel::safe);
    // The level and the announced title are separate results of the call: storing the new level
    // without renaming the badge would leave a screen reader saying the old one.
    badge.setLevel(SafetyLevel::protected_);
    EXPECT_EQ(badge.accessibleName(), "Protected");
    EXPECT_EQ(badge.level(), SafetyLevel::protected_);
}

// The palette is set on the window, not on the label, so the label has to notice a change that
// reaches it through Qt's palette inheritance. Going dark and back again shows that the colour is
// chosen anew each time, not once at construction. The first and last checks rely on the default
// palette being a light one.
TEST(ThemedLabel, TakesTheVariantOfTheWindowItSitsIn) {
    QWidget window;
    ThemedLabel label("Detail", TextStyle::caption, Theme::secondaryLabel(), &window);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), Theme::secondaryLabel().light);
    window.setPalette(darkPalette());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), Theme::secondaryLabel().dark);
    window.setPalette(QPalette());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), Theme::secondaryLabel().light);
}

TEST(ThemedLabel, ShowsMarkupAsText) {
    const ThemedLabel label("<b>name</b>", TextStyle::body, Theme::secondaryLabel());
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

// Whatever a name, path or message holds, its tooltip shows it as it is.
TEST(PlainToolTip, ShowsTheTextExactly) {
    // Each text holds something that rich text would alter: a tag, an ampersand, a run of spaces,
    // a tab or a line break. "&amp;" has to come back as those five characters, not as a single
    // "&". The last text has nothing special and shows that ordinary words take the same path.
    for (const auto& text : {testing::oddName, testing::ampersandName, QString("<qt>not markup</qt>"),
                             QString("two  spaces and a\ttab"), QString("one line\nand the next"),
                             QString("&amp; stays &amp;"), QString("plain")}) {
        SCOPED_TRACE(text.toStdString());
        // Qt decides by looking at the text whether to treat it as markup. Were an escaped text
        // taken for plain, the reader would see its entities, so even "plain" must be recognised
        // as rich text.
        EXPECT_TRUE(Qt::mightBeRichText(plainToolTip(text)));
        EXPECT_EQ(testing::shownToolTip(plainToolTip(text)), text);
    }
    // An empty text must not be wrapped in markup, since Qt shows no tooltip for an empty string
    // but would show a blank one for an empty document.
    EXPECT_TRUE(plainToolTip({}).isEmpty());
    // An elided label's tooltip is its whole text; its accessible name is that text too.
    const ElidedLabel label(testing::ampersandName, TextStyle::body);
    EXPECT_EQ(testing::shownToolTip(label.toolTip()), testing::ampersandName);
    EXPECT_EQ(label.accessibleName(), testing::ampersandName);
}

TEST(StatTile, ReadsAsOneElementOfTitleValueAndDetail) {
    // The parts are joined with ", " and a missing detail leaves no trailing separator: the tile
    // without one below reads "Files, 1,234", where the second comma belongs to the number.
    StatTile tile("Analysed", "12 GB", QString("3 folders skipped"), "internaldrive");
    EXPECT_EQ(tile.accessibleName(), "Analysed, 12 GB, 3 folders skipped");
    // The accessible name is built from the value, so changing the value has to build it again;
    // the title and the detail stay as they were.
    tile.setValue("13 GB");
    EXPECT_EQ(tile.value(), "13 GB");
    EXPECT_EQ(tile.accessibleName(), "Analysed, 13 GB, 3 folders skipped");
    EXPECT_EQ(StatTile("Files", "1,234").accessibleName(), "Files, 1,234");
    EXPECT_EQ(tile.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST(EmptyStateView, ShowsAButtonOnlyWithBothATitleAndAnAction) {
    int calls = 0;
    const auto act = [&] { ++calls; };
    // These views are temporaries that die at the end of their statement, so their button pointer
    // is only compared with null and not kept.
    EXPECT_EQ(EmptyStateView("No scan", "Scan a folder.", "folder").actionButton(), nullptr);
    EXPECT_EQ(EmptyStateView("No scan", "Scan a folder.", "folder", QString("Scan")).actionButton(), nullptr);
    EXPECT_EQ(EmptyStateView("No scan", "Scan a folder.", "folder", std::nullopt, act).actionButton(),
              nullptr);

    EmptyStateView view("No scan", "Scan a folder.", "folder", QString("Scan Home Folder"), act);
    auto* button = view.actionButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Scan Home Folder");
    // The button can also be found by its object name, which has to lead to the same object that
    // the accessor returns.
    EXPECT_EQ(view.findChild<QPushButton*>("emptyStateAction"), button);
    button->click();
    EXPECT_EQ(calls, 1);
}

std::unique_ptr<QWidget> content() {
    return std::make_unique<QLabel>("Details");
}

// The identifier becomes the header's object name, and without one the title takes its place. Two
// cards with the same title and no identifier could therefore not be told apart by name.
TEST(DisclosureCard, TheHeaderIsFoundByItsIdentifierElseByItsTitle) {
    const DisclosureCard named("Evidence", "checklist", content(), QString("evidenceCard"));
    EXPECT_NE(named.findChild<DisclosureHeader*>("evidenceCard"), nullptr);
    const DisclosureCard unnamed("Evidence", "checklist", content());
    EXPECT_NE(unnamed.findChild<DisclosureHeader*>("Evidence"), nullptr);
}

TEST(DisclosureCard, TheHeaderFlipsTheStateAndShowsTheContentOnlyWhileOpen) {
    DisclosureCard card("Evidence", "checklist", content());
    // A child counts as visible only when its parents are shown too. Without this call the content
    // would be reported as hidden even while the card is open.
    card.show();
    std::vector<bool> changes;
    // Connected before the first click and storing the values themselves, so that the order of the
    // notifications can be checked as well as their number.
    QObject::connect(&card, &DisclosureCard::expandedChanged,
                     [&](bool expanded) { changes.push_back(expanded); });
    EXPECT_FALSE(card.contentWidget().isVisible());

    card.header().click();
    EXPECT_TRUE(card.isExpanded());
    EXPECT_TRUE(card.contentWidget().isVisible());
    card.header().click();
    EXPECT_FALSE(card.isExpanded());
    EXPECT_FALSE(card.contentWidget().isVisible());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // The caller's own value comes back without a second notification.
    card.setExpanded(false);
    EXPECT_EQ(changes.size(), 2);
}

TEST(DisclosureCard, AnnouncesItsTitleAndWhetherItIsOpen) {
    DisclosureCard card("Evidence", "checklist", content());
    // The interface is fetched once and read again after the state has changed, so its answers
    // have to come from the header at each call and not from values stored when it was made.
    auto* accessible = QAccessible::queryAccessibleInterface(&card.header());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Evidence");
    EXPECT_EQ(accessible->text(QAccessible::Value), "Closed");
    EXPECT_TRUE(accessible->state().collapsed);
    card.setExpanded(true);
    EXPECT_EQ(accessible->text(QAccessible::Value), "Open");
    EXPECT_TRUE(accessible->state().expanded);

    // Pressing it through assistive technologies works like a click.
    auto* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The card was opened just above, so one press has to close it.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(card.isExpanded());
}

// The injected reader counts its calls per path. The two icons ask for the same entry at 32 and 64
// pixels and cause one read between them, so the size is no part of what the cache looks up. The
// archive's path adds the second key to the map, giving a size of 2. The last call for the entry
// is answered as well.
TEST(ApplicationIconCache, ReadsEachPathOnce) {
    std::map<QString, int> reads;
    ApplicationIconCache cache([&](const QString& path) {
        ++reads[path];
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    });
    const QString app = "/usr/share/applications/org.example.Editor.desktop";
    const ApplicationIcon first(app, 32, cache);
    const ApplicationIcon second(app, 64, cache);
    cache.icon("/home/someone/Downloads/installer.tar.gz");
    EXPECT_EQ(reads[app], 1);
    EXPECT_EQ(reads.size(), 2u);
    EXPECT_FALSE(cache.icon(app).isNull());
}

// The widget is never shown, so nothing has laid it out and it is given its preferred size by
// hand. The image is cleared first because a new QImage holds uninitialised pixels, which would
// show wherever the widget paints nothing.
QImage render(QWidget& widget) {
    widget.resize(widget.sizeHint());
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// The card's fill over an opaque page, as the screen composes it.
QColor over(const QColor& fill, const QColor& page) {
    // Each channel is weighted by the fill's opacity. White at an alpha of 0.25 over a grey of 40
    // gives 255 * 0.25 + 40 * 0.75 = 93.75, so about 94. The result is opaque, which holds only
    // because the page is.
    const double a = fill.alphaF();
    const auto mix = [&](double top, double bottom) { return top * a + bottom * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(fill.redF(), page.redF())),
                            static_cast<float>(mix(fill.greenF(), page.greenF())),
                            static_cast<float>(mix(fill.blueF(), page.blueF())));
}

// One card goes through both palettes, so a colour kept from the first round would show up in the
// second. The expected colour is mixed from the theme's fill and the window colour of the same
// palette.
TEST(Card, RepaintsInTheVariantOfTheNewPalette) {
    QWidget page;
    // Has the page paint its palette's window colour, which is the base that the expected colour
    // is mixed with.
    page.setAutoFillBackground(true);
    Card card(QBoxLayout::TopToBottom, 12, 0, &page);
    card.setGeometry(0, 0, 120, 80);
    page.resize(120, 80);
    for (const auto& palette : {QPalette(), darkPalette()}) {
        page.setPalette(palette);
        const QColor window = palette.color(QPalette::Window);
        QImage image(page.size(), QImage::Format_ARGB32);
        page.render(&image);
        const auto expected = over(Theme::cardBackground().resolved(palette), window);
        const auto centre = image.pixelColor(60, 40);
        // The tolerance of two steps out of 255 leaves room for rounding when the painter blends
        // in eight bits.
        EXPECT_NEAR(centre.red(), expected.red(), 2);
        EXPECT_NEAR(centre.green(), expected.green(), 2);
        EXPECT_NEAR(centre.blue(), expected.blue(), 2);
        // The corners lie outside the rounded shape.
        EXPECT_EQ(image.pixelColor(0, 0).rgb(), window.rgb());
    }
}

TEST(ApplicationIconCache, ADesktopEntryGivesTheIconItNames) {
    FixtureBuilder fixture("application-icon");
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::blue);
    // The entry names its picture by path, so the result does not depend on which icon theme is
    // installed.
    const auto png = QString::fromStdString(fixture.path("editor.png"));
    fixture.directory("applications");
    ASSERT_TRUE(square.save(png));
    fixture.file("applications/editor.desktop",
                 "[Desktop Entry]\nType=Application\nName=Editor\nIcon=" + png.toStdString() + "\n");

    // The second entry is only a link to the first. Both paths have to lead to the same picture.
    fixture.symbolicLink("applications/exported.desktop", fixture.path("applications/editor.desktop"));
    // Built without a reader, unlike the counting cache above, so the real lookup of desktop
    // entries is what runs here.
    ApplicationIconCache cache;
    for (const auto* entry : {"applications/editor.desktop", "applications/exported.desktop"}) {
        ApplicationIcon icon(QString::fromStdString(fixture.path(entry)), 32, cache);
        const auto image = render(icon);
        // This is the middle of a 32-pixel icon. It lies inside the picture whether the 16-pixel
        // source is scaled up or centred at its own size.
        EXPECT_EQ(image.pixelColor(16, 16), QColor(Qt::blue)) << entry;
    }
}

TEST(ApplicationIconCache, AnythingElseGetsTheIconOfItsKind) {
    FixtureBuilder fixture("application-icon-kind");
    fixture.file("notes.txt", "text");
    fixture.file("broken.desktop", "no group here");
    // The lookup is called directly, past any cache. A file with the suffix of a desktop entry but
    // no readable group must fall back to an icon of its kind and not yield a null one.
    for (const auto* name : {"notes.txt", "broken.desktop"})
        EXPECT_FALSE(ApplicationIconCache::systemIcon(QString::fromStdString(fixture.path(name))).isNull())
            << name;
}

} // namespace
} // namespace sorvik
