// What a screen shows while it has nothing to show: a large symbol, a title, a message and, when the
// caller gives both a title and an action, one prominent button.
#pragma once

#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace sorvik {

class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(const QString& title, const QString& message, std::string symbolName,
                   std::optional<QString> actionTitle = std::nullopt, std::function<void()> action = {},
                   QWidget* parent = nullptr);

    // The button, present only with both an action title and an action.
    QPushButton* actionButton() { return button_ ? &*button_ : nullptr; }

private:
    QVBoxLayout column_;
    SymbolView symbol_;
    QLabel title_;
    ThemedLabel message_;
    std::optional<QPushButton> button_;
    std::function<void()> action_;
};

} // namespace sorvik
