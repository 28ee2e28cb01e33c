/*
 * Derives caption, symbol, colour and tooltip from one evidence tier; the capsule shows the short
 * title, while assistive technology gets the full one.
 */
#include "Sorvik/Knowledge/EvidenceTierBadge.hpp"

#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Knowledge/KnowledgeStyle.hpp"

namespace sorvik {

using KnowledgeStyle::qt;

EvidenceTierBadge::EvidenceTierBadge(EvidenceTier tier, QWidget* parent)
    : TintedCapsule(qt(shortTitle(tier)), std::string(sorvik::symbolName(tier)), tint(tier), parent),
      tier_(tier) {
    setObjectName("evidenceTierBadge");
    setToolTip(plainToolTip(qt(summary(tier))));
    setAccessibleName(qt(sorvik::title(tier)));
}

// Static because the base class is initialised with its result. Documentation is tested before
// community, and a tier that is neither gets the secondary colour.
ThemeColor EvidenceTierBadge::tint(EvidenceTier tier) {
    if (isDocumented(tier))
        return KnowledgeStyle::blue();
    if (isCommunity(tier))
        return Theme::warning();
    return Theme::secondaryLabel();
}

} // namespace sorvik
