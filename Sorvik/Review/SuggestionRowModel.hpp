// The rows of the suggestions list and the state each candidate row keeps while it exists: whether
// its details are open. Given whole when the candidates, their order or the visible groups change,
// and changed only where they differ; the review's ticks are updated in place. Assistive technologies get
// each row's sentence, the checkbox's state and action and the identifiers tests and tools look for.
#pragma once

#include "Sorvik/Components/DiffingListModel.hpp"
#include "Sorvik/Review/SuggestionRow.hpp"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sorvik {

class SuggestionRowModel final : public DiffingListModel<SuggestionRow> {
    Q_OBJECT

public:
    // "candidateRow." and the candidate's name, or "groupHeader." and the group's raw value.
    static constexpr int identifierRole = Qt::UserRole + 1;
    // What the review checkbox does ("Add … to review"); empty for headers.
    static constexpr int controlRole = Qt::UserRole + 2;
    // "reviewToggle." and the candidate's name; empty for headers.
    static constexpr int controlIdentifierRole = Qt::UserRole + 3;

    using DiffingListModel::DiffingListModel;

    // Rows whose candidate is listed again keep their open details; the others forget them.
    void setRows(std::vector<SuggestionRow> rows);
    // Sets each candidate's tick from the predicate, announcing only the rows that changed.
    void refreshReview(const std::function<bool(const std::string& path)>& inReview);

    bool isExpanded(int index) const;
    void toggleExpanded(int index);
    // The header row of the group the row belongs to; the row itself for a header.
    int headerOf(int index) const;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A row changed height; the view lays the rows out again.
    void heightsChanged();

private:
    void rowsReplaced() override;

    std::vector<int> headers_;
    // By candidate identifier.
    std::set<std::string> expanded_;
};

} // namespace sorvik
