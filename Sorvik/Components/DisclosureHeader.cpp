/*
 * The header draws itself and reports its state, but a click does not change that state: whoever
 * listens to the clicked signal calls the setter. The setter repaints and tells assistive
 * technologies the new value. Size hint and painting use the same fonts and spacing, so they must
 * change together.
 */
#include "Sorvik/Components/DisclosureHeader.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/TextStyle.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <mutex>

namespace sorvik {

namespace {

constexpr int spacing = 6;

QFont titleFont() {
    return textFont(TextStyle::headline);
}

QFont chevronFont() {
    return textFont(TextStyle::caption, QFont::DemiBold);
}

// A button that also tells whether its card is open: name, value and the expanded state.
class HeaderAccessible : public QAccessibleWidget {
public:
    explicit HeaderAccessible(DisclosureHeader* header) : QAccessibleWidget(header, QAccessible::Button) {}

    // Only the value is answered here; the name and other texts come from the base class, which
    // reads the accessible name set in the constructor.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return header()->stateText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        auto state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = header()->isExpanded();
        // Exactly one of expanded and collapsed is set, and both are read from the widget at each
        // query, so no copy can go stale.
        state.collapsed = !header()->isExpanded();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    // The press goes through click(), so it reaches the same listeners as a mouse click and does
    // nothing on a disabled button. Other action names are ignored.
    void doAction(const QString& action) override {
        if (action == pressAction())
            header()->click();
    }

private:
    DisclosureHeader* header() const { return static_cast<DisclosureHeader*>(widget()); }
};

// Qt owns the interfaces its factories return.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    // The name comes from the meta-object, so it includes the namespace just as Qt passes it. The
    // type check comes before the cast, and a null result leaves the object to other factories.
    if (className == QLatin1String(DisclosureHeader::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new HeaderAccessible(static_cast<DisclosureHeader*>(object));
    return nullptr;
}

void installAccessibleFactory() {
    // The factory is global to the application, so however many headers are made it is installed
    // once, by the first.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(accessibleFor); });
}

} // namespace

DisclosureHeader::DisclosureHeader(const QString& title, std::string symbolName, QWidget* parent)
    : QAbstractButton(parent), symbolName_(std::move(symbolName)) {
    installAccessibleFactory();
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void DisclosureHeader::setExpanded(bool expanded) {
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    update();
    // The event takes its text from the state, so it has to be built after the new state is
    // stored.
    QAccessibleValueChangeEvent event(this, stateText());
    QAccessible::updateAccessibility(&event);
}

QString DisclosureHeader::stateText() const {
    return expanded_ ? localized("Open") : localized("Closed");
}

QSize DisclosureHeader::sizeHint() const {
    const QFontMetrics title(titleFont());
    const QFontMetrics chevron(chevronFont());
    // The symbol and the chevron are squares as tall as their font's line, so heights serve as
    // widths here.
    const int width = title.height() + spacing + title.horizontalAdvance(text()) + spacing + chevron.height();
    return {width, title.height() + 2};
}

void DisclosureHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics title(titleFont());
    const int line = title.height();
    const int top = (height() - line) / 2;
    const qreal ratio = devicePixelRatioF();

    painter.drawPixmap(
        0, top, SystemSymbol::pixmap(symbolName_, line, Theme::secondaryLabel().resolved(palette()), ratio));
    painter.setFont(titleFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const int chevron = QFontMetrics(chevronFont()).height();
    // With a width of 200, a line of 20 and a chevron of 14, the title starts at 26 and is 154
    // wide. It ends at 180, one spacing before the chevron at 186.
    const QRect titleRect(line + spacing, top, width() - line - 2 * spacing - chevron, line);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     title.elidedText(text(), Qt::ElideRight, titleRect.width()));

    // The chevron points right while closed and turns a quarter down about its centre while open.
    const QPointF centre(width() - chevron / 2.0, height() / 2.0);
    // Moving the origin to the chevron's centre first makes the rotation turn it in place; the
    // pixmap is then drawn from minus half its size.
    painter.translate(centre);
    if (expanded_)
        painter.rotate(90);
    painter.drawPixmap(
        QPointF(-chevron / 2.0, -chevron / 2.0),
        SystemSymbol::pixmap("chevron.right", chevron, Theme::tertiaryLabel().resolved(palette()), ratio));
    if (hasFocus()) {
        // The focus frame is given in widget coordinates, so the chevron's shift and turn must be
        // undone first.
        painter.resetTransform();
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace sorvik
