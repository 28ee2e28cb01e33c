// The explorer's search field: a magnifying glass, the text bound to the explorer's search text,
// and a clear button while there is text. Escape empties the search and gives up the keyboard.
#pragma once

#include "Sorvik/Components/SymbolButton.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Controllers/ExplorerController.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QWidget>

namespace sorvik {

class ExplorerSearchField : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 220;

    explicit ExplorerSearchField(ExplorerController& explorer, QWidget* parent = nullptr);

    QLineEdit& field() { return field_; }
    QPushButton& clearButton() { return clear_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    ExplorerController& explorer_;
    QHBoxLayout row_;
    SymbolView glass_;
    QLineEdit field_;
    SymbolButton clear_;
};

} // namespace sorvik
