// One choice of the onboarding screen's "what to look at first": a card that is one large button
// with a selection mark, the scope's symbol and title, an optional badge, a description and, for a
// volume whose figures are known, a bar and a line of how much of it is used.
#pragma once

#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "SorvikCore/VolumeInfo.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <optional>
#include <string>

namespace sorvik {

class ScopeChoiceCard : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 14;
    static constexpr int barHeight = 6;

    // The texts are shown as given.
    ScopeChoiceCard(std::string symbolName, const QString& title, std::optional<QString> badge,
                    const QString& text, QWidget* parent = nullptr);

    // Selection is the checked state: assistive technologies read it as selected.
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    // None shows no usage line.
    void setVolume(const std::optional<VolumeInfo>& volume);

    // The used share of the volume, 0 to 1, while the usage line is shown.
    std::optional<double> usedShare() const { return usedShare_; }
    // "%@ used of %@", while the usage line is shown.
    const ThemedLabel& usageText() const { return usageText_; }
    const QLabel* badge() const { return badge_ ? &*badge_ : nullptr; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshLook();

    QVBoxLayout column_;
    QHBoxLayout header_;
    SymbolView mark_;
    SymbolView symbol_;
    QLabel title_;
    std::optional<QLabel> badge_;
    ThemedLabel text_;
    QWidget usageBar_;
    ThemedLabel usageText_;
    std::optional<double> usedShare_;
};

} // namespace sorvik
