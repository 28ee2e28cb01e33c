#include "SorvikUninstall/LeftoverMatch.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

std::string explanation(LeftoverMatch match) {
    switch (match) {
    case LeftoverMatch::applicationBundle:
        return L10n::string("match.bundle", "This is the application bundle itself.");
    case LeftoverMatch::bundleIdentifier:
        return L10n::string("match.identifier",
                            "The folder is named exactly like the app's bundle identifier.");
    case LeftoverMatch::bundleIdentifierFile:
        return L10n::string("match.identifierFile", "The file is named after the app's bundle identifier.");
    case LeftoverMatch::groupIdentifier:
        return L10n::string("match.group", "The shared container carries the app's bundle identifier.");
    case LeftoverMatch::applicationName:
        return L10n::string("match.name",
                            "The folder is named exactly like the app. Another program could have "
                            "created it, so check before removing.");
    }
    return {};
}

} // namespace sorvik
