// One group of a settings pane: an optional header over a card that holds the group's rows, one
// under the other. The rows belong to the pane; the section only lays them out.
#pragma once

#include "Sorvik/Components/Card.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"

#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace sorvik {

class SettingsSection : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSection(std::optional<QString> header = std::nullopt, QWidget* parent = nullptr);

    // None for a section without a header.
    const ThemedLabel* header() const { return header_ ? &*header_ : nullptr; }
    void addRow(QWidget& row);
    // The rows' layout, for a section whose rows come and go.
    QBoxLayout& rows() { return card_.content(); }

private:
    QVBoxLayout column_;
    std::optional<ThemedLabel> header_;
    Card card_;
};

} // namespace sorvik
