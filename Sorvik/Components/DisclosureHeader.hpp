// The clickable header row of a disclosure card: symbol, title and a chevron that turns down while
// the card is open. Assistive technologies read its title as name and "Open" or "Closed" as value.
#pragma once

#include <QAbstractButton>
#include <string>

namespace sorvik {

class DisclosureHeader : public QAbstractButton {
    Q_OBJECT

public:
    DisclosureHeader(const QString& title, std::string symbolName, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

    // "Open" while expanded, else "Closed".
    QString stateText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbolName_;
    bool expanded_ = false;
};

} // namespace sorvik
