// Every source the knowledge pack in use cites, grouped by evidence tier from the strongest to the
// weakest, under a statement of how the application uses them. A tier without sources has no
// section. Return or Done closes it.
#pragma once

#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Knowledge/SourceRow.hpp"
#include "Sorvik/Services/LinkController.hpp"
#include "SorvikKnowledge/KnowledgePack.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace sorvik {

class KnowledgeSourcesSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize fixedSize{620, 520};

    KnowledgeSourcesSheet(const KnowledgePack& pack, LinkController& links, QWidget* parent = nullptr);

    // The headers of the tiers shown, strongest first.
    const QStringList& sectionTitles() const { return sectionTitles_; }
    const std::vector<std::unique_ptr<SourceRow>>& rows() const { return rows_; }
    QPushButton& doneButton() { return done_; }

private:
    QVBoxLayout column_;
    SymbolLabel title_;
    ThemedLabel statement_;
    QScrollArea scroll_;
    QWidget list_;
    QVBoxLayout listColumn_;
    QHBoxLayout buttons_;
    QPushButton done_;
    std::vector<std::unique_ptr<ThemedLabel>> headers_;
    std::vector<std::unique_ptr<SourceRow>> rows_;
    QStringList sectionTitles_;
};

} // namespace sorvik
