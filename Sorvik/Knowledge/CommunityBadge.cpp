/*
 * Turns one flag into a badge: it picks the caption by whether community reports are the only
 * source, passes symbol and warning colour to the tinted capsule, and keeps the flag for callers.
 */
#include "Sorvik/Knowledge/CommunityBadge.hpp"

#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/Theme.hpp"
#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

CommunityBadge::CommunityBadge(bool isOnlySource, QWidget* parent)
    : TintedCapsule(isOnlySource ? localized("Community reports only") : localized("Community-informed"),
                    "person.2", Theme::warning(), parent),
      isOnlySource_(isOnlySource) {
    setObjectName("communityBadge");
    setToolTip(plainToolTip(localized("Community reports never make something safe on their own.")));
}

} // namespace sorvik
