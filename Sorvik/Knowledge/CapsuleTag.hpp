// A short plain text on one line on a faint capsule, as the kind of content beside an entry's title:
// the capsule is as wide as its text, and narrower, when room runs short, with part of the text left
// out (whole in its tooltip).
#pragma once

#include "Sorvik/Components/ElidedLabel.hpp"

namespace sorvik {

class CapsuleTag final : public ElidedLabel {
    Q_OBJECT

public:
    explicit CapsuleTag(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvik
