// A short plain text on a faint capsule, as the kind of content beside an entry's title.
#pragma once

#include "Sorvik/Components/ThemedLabel.hpp"

namespace sorvik {

class CapsuleTag final : public ThemedLabel {
    Q_OBJECT

public:
    explicit CapsuleTag(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvik
