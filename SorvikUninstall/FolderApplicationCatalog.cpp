#include "SorvikUninstall/FolderApplicationCatalog.hpp"

#include "SorvikScanner/DesktopEntryFolders.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace sorvik {

namespace {

// Compares names as the current locale sorts them, ignoring letter case; by bytes when ICU has no
// collator for the locale.
class NameOrder {
public:
    NameOrder() {
        // The POSIX locale's collation is byte order, capitals first: fall back to the root's.
        auto locale = icu::Locale::getDefault();
        if (std::string_view(locale.getName()) == "en_US_POSIX")
            locale = icu::Locale::getRoot();
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status))
            collator_.reset();
        else
            collator_->setStrength(icu::Collator::SECONDARY);
    }

    bool operator()(const InstalledApplication& a, const InstalledApplication& b) const {
        if (!collator_)
            return a.name < b.name;
        UErrorCode status = U_ZERO_ERROR;
        return collator_->compareUTF8(a.name, b.name, status) == UCOL_LESS;
    }

private:
    std::unique_ptr<icu::Collator> collator_;
};

} // namespace

const std::vector<std::string>& FolderApplicationCatalog::defaultFolders() {
    static const std::vector<std::string> folders = DesktopEntryFolders::xdgApplicationFolders();
    return folders;
}

std::vector<InstalledApplication> FolderApplicationCatalog::installedApplications() const {
    std::vector<InstalledApplication> applications;
    for (const auto& entry : DesktopEntryFolders::installedApplications(folders_))
        applications.emplace_back(entry.id, entry.name, entry.version, entry.path);
    const NameOrder order;
    std::stable_sort(applications.begin(), applications.end(), std::cref(order));
    return applications;
}

} // namespace sorvik
