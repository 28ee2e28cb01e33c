// The optional invitation to support development, shown only when the build has a support link:
// the message, a button that opens the link in the browser and the footnote that nothing is
// unlocked. A dismissible card also offers to hide it for the rest of the run.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Services/LinkController.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace sorvik {

class SupportCard : public Card {
    Q_OBJECT

public:
    SupportCard(LinkController& links, bool dismissible, QWidget* parent = nullptr);

    // Whether the card has anything to show: a support link, not hidden by the user.
    bool isShown() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshIcons();
    void updateVisibility();

    LinkController& links_;
    QVBoxLayout column_;
    QHBoxLayout actions_;
    SymbolView heart_;
    ThemedLabel message_;
    QPushButton supportButton_;
    ThemedLabel footnote_;
    std::optional<QToolButton> hideButton_;
};

} // namespace sorvik
