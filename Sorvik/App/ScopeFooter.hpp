// The foot of the sidebar: two short lines on what the running or the last scan covers, or that
// there has been no scan yet.
#pragma once

#include "Sorvik/Components/ThemedLabel.hpp"
#include "Sorvik/Controllers/ScanController.hpp"
#include "SorvikCore/Date.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace sorvik {

class ScopeFooter : public QWidget {
    Q_OBJECT

public:
    explicit ScopeFooter(const ScanController& scan, QWidget* parent = nullptr);

    QString headline() const { return headline_.text(); }
    // Empty in the no-scan state.
    QString detail() const { return detail_.text(); }
    bool showsProgress() const { return !spinner_.isHidden(); }

    // "now", "5 minutes ago", "yesterday", "in 2 days": a moment relative to `now`, named where a
    // word exists.
    static QString relativeDate(Date date, Date now);

private:
    void refresh();

    const ScanController& scan_;
    QVBoxLayout column_;
    QFrame divider_;
    QHBoxLayout row_;
    QProgressBar spinner_;
    QVBoxLayout lines_;
    ThemedLabel headline_;
    ThemedLabel detail_;
};

} // namespace sorvik
