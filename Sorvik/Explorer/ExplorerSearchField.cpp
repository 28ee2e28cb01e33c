/*
 * Binds a line edit to the controller's search text in both directions. Typing, the clear button
 * and Escape each call setSearchText(), and searchTextChanged runs follow(), which writes the text
 * back and shows or hides the clear button. The controller's text is the one that counts: clearing
 * goes through it and not straight to the field.
 */
#include "Sorvik/Explorer/ExplorerSearchField.hpp"

#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace sorvik {

namespace {

constexpr double cornerRadius = 7;

} // namespace

ExplorerSearchField::ExplorerSearchField(ExplorerController& explorer, QWidget* parent)
    : QWidget(parent), explorer_(explorer), glass_("magnifyingglass", 14, Theme::secondaryLabel()),
      clear_({}, "xmark.circle.fill") {
    setObjectName("explorerSearchField");
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row_.setContentsMargins(8, 5, 8, 5);
    row_.setSpacing(6);
    field_.setObjectName("explorerSearchText");
    field_.setPlaceholderText(localized("Search names"));
    field_.setAccessibleName(localized("Search names"));
    field_.setFrame(false);
    // The field lies on the rounded background drawn here; only its Base colour is set, so the rest
    // of its palette still follows the window's.
    QPalette clear;
    clear.setColor(QPalette::Base, Qt::transparent);
    field_.setPalette(clear);
    // Lets this widget see the field's key presses before the field does.
    field_.installEventFilter(this);
    clear_.setObjectName("explorerSearchClear");
    clear_.setAccessibleName(localized("Clear search"));
    clear_.setToolTip(localized("Clear search"));
    clear_.setFlat(true);
    // A click on the clear button leaves the keyboard with the field, ready for the next search.
    clear_.setFocusPolicy(Qt::NoFocus);
    row_.addWidget(&glass_);
    row_.addWidget(&field_, 1);
    row_.addWidget(&clear_);
    setLayout(&row_);

    // textEdited is not emitted by setText(), unlike textChanged, so follow() does not send the
    // text back to the controller.
    connect(&field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { explorer_.setSearchText(text); });
    connect(&clear_, &QPushButton::clicked, this, [this] { explorer_.setSearchText({}); });
    connect(&explorer_, &ExplorerController::searchTextChanged, this, &ExplorerSearchField::follow);
    follow();
}

void ExplorerSearchField::follow() {
    // setText() moves the cursor to the end. Skipping equal text keeps it in place when the user
    // types in the middle of a word.
    if (field_.text() != explorer_.searchText())
        field_.setText(explorer_.searchText());
    clear_.setVisible(!explorer_.searchText().isEmpty());
}

bool ExplorerSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &field_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        explorer_.setSearchText({});
        field_.clearFocus();
        // Ends the key press here, before the line edit handles it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ExplorerSearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The quaternary style at half strength: the text colour, faint.
    auto fill = palette().color(QPalette::Text);
    // A faint tint of the text colour stands out on light and dark palettes alike.
    fill.setAlphaF(0.08);
    painter.fillPath(shape, fill);
}

} // namespace sorvik
