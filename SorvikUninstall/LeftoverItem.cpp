/*
 * Derives a leftover's display name from the last component of its path.
 */
#include "SorvikUninstall/LeftoverItem.hpp"

#include "SorvikCore/PathUtilities.hpp"

namespace sorvik {

std::string LeftoverItem::name() const {
    return std::string(PathUtilities::lastComponent(url));
}

} // namespace sorvik
