// One group of evidence lines of the explanation section under its heading: the first three lines
// until the user asks for all of them, then every line.
#pragma once

#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Knowledge/LinkButton.hpp"
#include "SorvikCore/Evidence.hpp"

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace sorvik {

class EvidenceGroup final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::size_t collapsedCount = 3;

    // `lines` are the group's own, in order; the group is not made without one.
    EvidenceGroup(const QString& title, std::string symbolName, std::vector<Evidence> lines,
                  QWidget* parent = nullptr);

    // Every line shown, or the first three.
    void setShowAll(bool showAll);
    // The summaries of the lines shown, in order.
    QStringList shownLines() const;
    // Present while lines are hidden.
    LinkButton* showAllButton() { return showAll_.get(); }

signals:
    void showAllRequested();

private:
    std::vector<Evidence> evidence_;
    QVBoxLayout column_;
    std::unique_ptr<SymbolLabel> heading_;
    std::vector<std::unique_ptr<SymbolLabel>> lines_;
    std::unique_ptr<LinkButton> showAll_;
};

} // namespace sorvik
