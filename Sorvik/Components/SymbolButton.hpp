// A push button with a symbol before its title, the symbol drawn in the button's text colour and
// drawn again when the appearance changes.
#pragma once

#include <QPushButton>
#include <string>

namespace sorvik {

class SymbolButton final : public QPushButton {
    Q_OBJECT

public:
    SymbolButton(const QString& title, std::string symbolName, QWidget* parent = nullptr);

    // The screen's main action: drawn in the accent colour while it can be pressed.
    void makeProminent();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshIcon();

    std::string symbolName_;
};

} // namespace sorvik
