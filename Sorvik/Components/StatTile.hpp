// One figure with its title and an optional detail line, as the overview and the result screens show
// them; it takes the width it is given and reads as one element to assistive technologies.
#pragma once

#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <string>

namespace sorvik {

class StatTile : public QWidget {
    Q_OBJECT

public:
    StatTile(const QString& title, const QString& value, std::optional<QString> detail = std::nullopt,
             std::optional<std::string> symbolName = std::nullopt, QWidget* parent = nullptr);

    QString value() const { return value_.text(); }
    void setValue(const QString& value);

private:
    void describe();

    QVBoxLayout column_;
    QHBoxLayout header_;
    std::optional<SymbolView> symbol_;
    ThemedLabel title_;
    QLabel value_;
    std::optional<ThemedLabel> detail_;
};

} // namespace sorvik
