// Why the last duplicate analysis failed, in the words the controller holds, with "Try Again".
#pragma once

#include "Sorvik/Components/ThemedLabel.hpp"

#include <QPushButton>
#include <QVBoxLayout>

namespace sorvik {

class DuplicatesFailurePanel final : public QWidget {
    Q_OBJECT

public:
    explicit DuplicatesFailurePanel(const QString& message, QWidget* parent = nullptr);

    QLabel& message() { return message_; }
    QPushButton& tryAgain() { return tryAgain_; }

private:
    QVBoxLayout column_;
    ThemedLabel message_;
    QPushButton tryAgain_;
};

} // namespace sorvik
