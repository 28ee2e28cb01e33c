/*
 * Lays out the card once, then reacts to two things: the link controller and the palette. The
 * buttons act only through the controller, and its dismissal signal leads to updateVisibility(),
 * which asks isShown() whether to hide the card. A palette change goes through changeEvent() to
 * refreshIcons(). The controller is held by reference and must outlive the card.
 */
#include "Sorvik/Components/SupportCard.hpp"

#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "SorvikCore/SupportCopy.hpp"

#include <QEvent>

namespace sorvik {

namespace {

constexpr int padding = 14;
constexpr int heartSize = 28;

// The colour is fixed in the pixmap, so it has to be drawn again after a palette change. The side
// is the widget's line height: 17 at a pixel ratio of 2 gives 34 device pixels.
QIcon tinted(std::string_view symbol, const QWidget& widget) {
    const int size = widget.fontMetrics().height();
    return QIcon(SystemSymbol::pixmap(symbol, size, widget.palette().color(QPalette::ButtonText),
                                      widget.devicePixelRatioF()));
}

} // namespace

SupportCard::SupportCard(LinkController& links, bool dismissible, QWidget* parent)
    : Card(QBoxLayout::LeftToRight, padding, padding, parent), links_(links),
      heart_("heart.circle.fill", heartSize, Theme::pink()),
      message_(QString::fromStdString(SupportCopy::message()), TextStyle::callout),
      supportButton_(QString::fromStdString(SupportCopy::title())),
      footnote_(QString::fromStdString(SupportCopy::footnote()), TextStyle::caption,
                Theme::secondaryLabel()) {
    setObjectName("supportCard");
    setAccessibleName(QString::fromStdString(SupportCopy::title()));
    heart_.setGradientEnd(Theme::pinkDeep());

    message_.setWordWrap(true);
    supportButton_.setObjectName("supportDevelopmentButton");
    supportButton_.setAccessibleName(supportButton_.text());
    connect(&supportButton_, &QPushButton::clicked, this,
            [this] { links_.open(LinkController::Destination::support); });
    footnote_.setWordWrap(true);
    actions_.setSpacing(12);
    actions_.addWidget(&supportButton_);
    actions_.addWidget(&footnote_, 1);
    column_.setSpacing(6);
    column_.addWidget(&message_);
    column_.addLayout(&actions_);
    // Taller than its text, the card keeps the text at its top.
    column_.addStretch();

    content().addWidget(&heart_, 0, Qt::AlignTop);
    content().addLayout(&column_, 1);
    if (dismissible) {
        // The button exists only on a dismissible card, and isShown() uses its presence as that
        // flag.
        hideButton_.emplace();
        hideButton_->setObjectName("hideSupportButton");
        hideButton_->setAutoRaise(true);
        hideButton_->setToolTip(localized("Hide for now"));
        hideButton_->setAccessibleName(localized("Hide support message"));
        // The click only sets the controller's flag; hiding waits for the change signal below.
        connect(&*hideButton_, &QToolButton::clicked, this, [this] { links_.setSupportCardDismissed(true); });
        content().addWidget(&*hideButton_, 0, Qt::AlignTop);
        connect(&links_, &LinkController::supportCardDismissedChanged, this, &SupportCard::updateVisibility);
    }
    refreshIcons();
    // Covers a card built without a link or after a dismissal, when no signal would come to hide
    // it.
    updateVisibility();
}

bool SupportCard::isShown() const {
    // A card without a hide button ignores the dismissed flag and depends on the link alone.
    return links_.isAvailable(LinkController::Destination::support) &&
           !(hideButton_ && links_.supportCardDismissed());
}

void SupportCard::changeEvent(QEvent* event) {
    Card::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshIcons();
}

// Button symbols are drawn in the button text colour of the palette in effect.
void SupportCard::refreshIcons() {
    supportButton_.setIcon(tinted("arrow.up.right.square", supportButton_));
    if (hideButton_)
        hideButton_->setIcon(tinted("xmark", *hideButton_));
}

// Once hidden a card stays hidden: the link does not appear during a run, and dismissal is final.
void SupportCard::updateVisibility() {
    if (!isShown())
        hide();
}

} // namespace sorvik
