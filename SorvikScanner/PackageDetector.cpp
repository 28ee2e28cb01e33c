/*
 * Decides from a folder's name whether it is a package, by looking up its lowercased extension in
 * a fixed table; the folder itself is never opened.
 */
#include "SorvikScanner/PackageDetector.hpp"

#include "SorvikCore/PathUtilities.hpp"

#include <string>
#include <unordered_map>

namespace sorvik::PackageDetector {

namespace {

// Extensions longer than this are never packages and never looked up.
constexpr std::size_t longestExtension = 24;

// Built on the first call and only read afterwards; C++ guarantees one initialization even when
// threads arrive together. Keys must be lowercase and without the dot, or the lookup cannot match
// them. An entry marked false gives the same answer as a missing one.
const std::unordered_map<std::string, bool>& knownExtensions() {
    static const std::unordered_map<std::string, bool> table{
        {"app", true},         {"bundle", true},       {"photoslibrary", true}, {"xcodeproj", true},
        {"xcworkspace", true}, {"xcarchive", true},    {"playground", true},    {"musiclibrary", true},
        {"tvlibrary", true},   {"photolibrary", true}, {"aplibrary", true},     {"fcpbundle", true},
        {"logicx", true},      {"band", true},         {"rtfd", true},          {"pages", true},
        {"numbers", true},     {"key", true},          {"pvm", true},           {"vmwarevm", true},
        {"utm", true},         {"plugin", true},       {"kext", true},          {"appex", true},
        {"xpc", true},         {"framework", false},   {"git", false},          {"noindex", false},
    };
    return table;
}

} // namespace

bool isPackage(std::string_view name) {
    const auto extension = PathUtilities::lowercasedExtension(name);
    // An entry longer than the limit would never be found, so raise the limit before adding one.
    if (extension.empty() || extension.size() > longestExtension)
        return false;
    const auto& table = knownExtensions();
    const auto found = table.find(extension);
    // "X.APP" gives true, "x.framework" false.
    return found != table.end() && found->second;
}

} // namespace sorvik::PackageDetector
