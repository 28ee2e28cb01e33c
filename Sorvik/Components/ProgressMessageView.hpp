// A running task that has no figures to show yet: a busy indicator over one sentence, centred in
// all the space the screen offers.
#pragma once

#include "Sorvik/Components/ThemedLabel.hpp"

#include <QProgressBar>
#include <QVBoxLayout>

namespace sorvik {

class ProgressMessageView : public QWidget {
    Q_OBJECT

public:
    explicit ProgressMessageView(const QString& message, QWidget* parent = nullptr);

    QString message() const { return message_.text(); }

private:
    QVBoxLayout column_;
    QProgressBar busy_;
    ThemedLabel message_;
};

} // namespace sorvik
