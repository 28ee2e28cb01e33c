// The capsule naming how strong the backing of a verdict is: blue for documentation, orange for
// community reports, the secondary colour for the application's own inference.
#pragma once

#include "Sorvik/Knowledge/TintedCapsule.hpp"
#include "SorvikCore/EvidenceTier.hpp"

namespace sorvik {

class EvidenceTierBadge final : public TintedCapsule {
    Q_OBJECT

public:
    explicit EvidenceTierBadge(EvidenceTier tier, QWidget* parent = nullptr);

    static ThemeColor tint(EvidenceTier tier);

    EvidenceTier tier() const { return tier_; }

private:
    EvidenceTier tier_;
};

} // namespace sorvik
