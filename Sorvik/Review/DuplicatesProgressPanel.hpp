// A duplicate analysis under way: its bar (busy until the candidates are counted), the stage, the
// files done of all and the bytes read, and "Cancel".
#pragma once

#include "Sorvik/Components/ThemedLabel.hpp"
#include "SorvikCore/DuplicateScanProgress.hpp"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvik {

class DuplicatesProgressPanel final : public QWidget {
    Q_OBJECT

public:
    static constexpr int barWidth = 320;

    explicit DuplicatesProgressPanel(QWidget* parent = nullptr);

    static QString stageText(DuplicateScanProgress::Stage stage);

    void setProgress(const DuplicateScanProgress& progress);
    QProgressBar& bar() { return bar_; }
    QLabel& stage() { return stage_; }
    QLabel& counts() { return counts_; }
    QPushButton& cancel() { return cancel_; }

private:
    QVBoxLayout column_;
    QProgressBar bar_;
    ThemedLabel stage_;
    ThemedLabel counts_;
    QPushButton cancel_;
};

} // namespace sorvik
