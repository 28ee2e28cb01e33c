// One of the onboarding screen's three promises: a green symbol beside a short title and a line of
// detail, read by assistive technologies as one element.
#pragma once

#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Components/ThemedLabel.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

namespace sorvik {

class PrivacyPromise : public QWidget {
    Q_OBJECT

public:
    PrivacyPromise(std::string symbolName, const QString& title, const QString& detail,
                   QWidget* parent = nullptr);

    QString title() const { return title_.text(); }
    QString detail() const { return detail_.text(); }

private:
    QHBoxLayout row_;
    QVBoxLayout column_;
    SymbolView symbol_;
    ThemedLabel title_;
    ThemedLabel detail_;
};

} // namespace sorvik
