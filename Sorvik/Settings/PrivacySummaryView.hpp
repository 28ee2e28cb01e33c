// What Sorvik reads, keeps and sends, in plain words: the statements the privacy settings and the
// About window show. The support line appears only when the build has a support link.
#pragma once

#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Services/LinkController.hpp"

#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

namespace sorvik {

class PrivacySummaryView : public QWidget {
    Q_OBJECT

public:
    explicit PrivacySummaryView(const LinkController& links, QWidget* parent = nullptr);

    // The statements shown, in order.
    QStringList statements() const;

private:
    QVBoxLayout column_;
    std::vector<std::unique_ptr<SymbolLabel>> lines_;
};

} // namespace sorvik
