// A failed scan, reported above whatever the overview shows: the failure verbatim and a button
// that dismisses it.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"

#include <QPushButton>
#include <functional>

namespace sorvik {

class ErrorBanner : public Card {
    Q_OBJECT

public:
    ErrorBanner(const QString& message, std::function<void()> dismiss, QWidget* parent = nullptr);

    QString message() const { return message_.text(); }
    QPushButton& dismissButton() { return dismissButton_; }

private:
    SymbolView symbol_;
    ThemedLabel message_;
    QPushButton dismissButton_;
    std::function<void()> dismiss_;
};

} // namespace sorvik
