/*
 * Sums up an assessment for the uninstall screen: its items, their sizes and the initial
 * selection. These cover the bundle, if there is one, and the leftovers; excluded leftovers are
 * not counted or selected.
 */
#include "SorvikUninstall/UninstallAssessment.hpp"

namespace sorvik {

std::vector<UninstallItem> UninstallAssessment::allItems() const {
    std::vector<UninstallItem> items;
    if (bundle)
        items.push_back(*bundle);
    items.insert(items.end(), leftovers.begin(), leftovers.end());
    return items;
}

std::int64_t UninstallAssessment::totalBytes() const {
    return leftoverBytes() + (bundle ? bundle->leftover.allocatedBytes : 0);
}

std::int64_t UninstallAssessment::leftoverBytes() const {
    std::int64_t total = 0;
    for (const auto& item : leftovers)
        total += item.leftover.allocatedBytes;
    return total;
}

std::set<std::string> UninstallAssessment::defaultSelection() const {
    std::set<std::string> selected;
    // The bundle is asked too, but its kind is not among the rebuilt ones, so it is not
    // preselected.
    for (const auto& item : allItems())
        if (item.isDefaultSelected())
            selected.insert(item.id());
    return selected;
}

} // namespace sorvik
