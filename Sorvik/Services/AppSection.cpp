/*
 * Gives each section its display title: a switch picks the English text, which then goes through
 * `localized`.
 */
#include "Sorvik/Services/AppSection.hpp"

#include "Sorvik/Services/Localized.hpp"

namespace sorvik {

namespace {

std::string_view englishTitle(AppSection section) {
    switch (section) {
    case AppSection::overview:
        return "Overview";
    case AppSection::explorer:
        return "Explorer";
    case AppSection::suggestions:
        return "Suggestions";
    case AppSection::duplicates:
        return "Duplicates";
    case AppSection::uninstall:
        return "Uninstall";
    case AppSection::review:
        return "Cleanup Review";
    case AppSection::history:
        return "History";
    case AppSection::diagnostics:
        return "Diagnostics";
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new section lacks a title.
    return {};
}

} // namespace

QString title(AppSection section) {
    return localized(englishTitle(section));
}

} // namespace sorvik
