// The sidebar column: the eight sections in three groups with the counts that need attention as
// badges, the selection bound to the model's section, and the scope footer pinned below the list.
#pragma once

#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/App/ScopeFooter.hpp"

#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <map>

namespace sorvik {

class SidebarView : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 200;
    static constexpr int idealWidth = 220;
    static constexpr int maximumWidth = 280;

    explicit SidebarView(AppModel& model, QWidget* parent = nullptr);

    QListWidget& list() { return list_; }
    ScopeFooter& footer() { return footer_; }
    // The badge shown on a section's row; 0 when it shows none.
    std::int64_t badge(AppSection section) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void addHeader(const QString& title);
    void addRow(AppSection section);
    void showSelection();
    void refreshBadges();
    // Draws the row symbols in the list's text colour.
    void refreshSymbols();

    AppModel& model_;
    QVBoxLayout column_;
    QListWidget list_;
    ScopeFooter footer_;
    std::map<AppSection, QListWidgetItem*> rows_;
};

} // namespace sorvik
