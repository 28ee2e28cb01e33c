// What the best-matching knowledge entry says about an item: its title and kind of content, the
// location it describes, what that kind usually is, when removal is safer or riskier, the entry's
// conditions the item does not meet, and the notes of the assessment. Pack texts are shown as they
// are; the block has no controls.
#pragma once

#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Knowledge/FlowLayout.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace sorvik {

class KnowledgeEntryBlock final : public QWidget {
    Q_OBJECT

public:
    KnowledgeEntryBlock(const KnowledgeAssessment& assessment, const KnowledgeAssessment::Match& match,
                        QWidget* parent = nullptr);

    // Every text shown, from the heading down, in order.
    const QStringList& texts() const { return texts_; }
    // The headings of the condition groups shown: "Safer when", "Riskier when".
    QStringList conditionHeadings() const;

private:
    QWidget& add(std::unique_ptr<QWidget> widget, const QString& text, QLayout& layout);
    void addConditions(const QString& title, std::string symbolName, const ThemeColor& color,
                       const std::vector<std::string>& conditions);

    QVBoxLayout column_;
    FlowLayout titleRow_;
    std::vector<std::unique_ptr<QVBoxLayout>> groups_;
    std::vector<std::unique_ptr<QWidget>> parts_;
    QStringList texts_;
    QStringList conditionHeadings_;
};

} // namespace sorvik
