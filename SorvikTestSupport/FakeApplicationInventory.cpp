/*
 * Answers inventory questions from three in-memory tables. The constructor lowers the identifiers
 * it is given and each lookup lowers the one asked about, so the two meet whatever their letter
 * case.
 */
#include "SorvikTestSupport/FakeApplicationInventory.hpp"

#include "SorvikCore/Text.hpp"

#include <stdexcept>

namespace sorvik {

namespace {

// emplace leaves an existing entry alone and reports false, which is how a repeat is noticed. With
// "Com.A" and "com.a" the map visits the capital first, so the message names "com.a".
std::map<std::string, std::string> lowercasedKeys(const std::map<std::string, std::string>& table) {
    std::map<std::string, std::string> lowered;
    for (const auto& [identifier, value] : table)
        if (!lowered.emplace(text::lowercased(identifier), value).second)
            throw std::invalid_argument("the bundle identifier \"" + identifier +
                                        "\" is given twice in different letter case");
    return lowered;
}

std::optional<std::string> lookUp(const std::map<std::string, std::string>& table,
                                  std::string_view identifier) {
    const auto found = table.find(text::lowercased(identifier));
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

FakeApplicationInventory::FakeApplicationInventory(const std::map<std::string, std::string>& installed,
                                                   const std::set<std::string>& running,
                                                   const std::map<std::string, std::string>& versions)
    : installed(lowercasedKeys(installed)), versions(lowercasedKeys(versions)) {
    // The parameters hide the members of the same name here, so this-> is needed to reach the
    // member set.
    for (const auto& identifier : running)
        this->running.insert(text::lowercased(identifier));
}

bool FakeApplicationInventory::isInstalled(std::string_view bundleIdentifier) const {
    return installed.contains(text::lowercased(bundleIdentifier));
}

bool FakeApplicationInventory::isRunning(std::string_view bundleIdentifier) const {
    return running.contains(text::lowercased(bundleIdentifier));
}

std::optional<std::string>
FakeApplicationInventory::applicationName(std::string_view bundleIdentifier) const {
    return lookUp(installed, bundleIdentifier);
}

// Being a set, the result holds a name once even when two identifiers share it.
std::set<std::string> FakeApplicationInventory::installedApplicationNames() const {
    std::set<std::string> names;
    for (const auto& entry : installed)
        names.insert(entry.second);
    return names;
}

std::optional<std::string>
FakeApplicationInventory::installedVersion(std::string_view bundleIdentifier) const {
    return lookUp(versions, bundleIdentifier);
}

} // namespace sorvik
