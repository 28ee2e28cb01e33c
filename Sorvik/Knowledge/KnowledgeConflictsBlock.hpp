// Where the sources behind a verdict disagree: each conflict's summary with its claims beneath, on
// an orange box. The kind of a conflict is not shown.
#pragma once

#include "Sorvik/Knowledge/TintedPanel.hpp"
#include "SorvikCore/KnowledgeAssessment.hpp"

#include <QStringList>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace sorvik {

class KnowledgeConflictsBlock final : public TintedPanel {
    Q_OBJECT

public:
    explicit KnowledgeConflictsBlock(const std::vector<KnowledgeAssessment::Conflict>& conflicts,
                                     QWidget* parent = nullptr);

    // The heading, then each summary followed by its claims, in order.
    const QStringList& texts() const { return texts_; }

private:
    void add(std::unique_ptr<QWidget> widget, const QString& text, QBoxLayout& layout);

    std::vector<std::unique_ptr<QVBoxLayout>> conflicts_;
    std::vector<std::unique_ptr<QWidget>> parts_;
    QStringList texts_;
};

} // namespace sorvik
