// The diagnostics row of one kind of scan issue: a header with the kind's symbol, title and count
// that opens and closes it, and inside the kind's explanation, an optional note, the first samples
// (one path a line, shortened in the middle) and how many more were counted than listed.
#pragma once

#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"
#include "SorvikCore/ScanIssue.hpp"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sorvik {

class IssueGroupRow : public QWidget {
    Q_OBJECT

public:
    static constexpr std::size_t sampleLimit = 50;

    // Closed at first.
    IssueGroupRow(ScanIssue::Kind kind, std::int64_t count, std::vector<ScanIssue> samples,
                  std::optional<QString> note = std::nullopt, QWidget* parent = nullptr);

    ScanIssue::Kind kind() const { return kind_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    QToolButton& toggle() { return toggle_; }
    // "Open" or "Closed": what assistive technologies read as the arrow's state.
    QString stateText() const;

    QString countText() const { return count_.text(); }
    std::optional<QString> note() const;
    // The sample lines shown, in order, unshortened.
    QStringList sampleLines() const;
    // "…and N more", or none when every counted issue is listed.
    std::optional<QString> moreText() const;

    // A sample's path, then " — " and its detail when it has one.
    static QString sampleText(const ScanIssue& issue);

signals:
    void expandedChanged(bool expanded);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ScanIssue::Kind kind_;
    bool expanded_ = false;
    QVBoxLayout column_;
    QHBoxLayout header_;
    QToolButton toggle_;
    SymbolView symbol_;
    ThemedLabel title_;
    ThemedLabel count_;
    QWidget content_;
    QVBoxLayout lines_;
    ThemedLabel explanation_;
    std::optional<ThemedLabel> note_;
    std::vector<std::unique_ptr<QLabel>> samples_;
    std::optional<ThemedLabel> more_;
};

} // namespace sorvik
