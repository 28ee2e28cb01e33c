// The community search's redactor over any path, for any account: the first line is the account's
// name, the second its comment field from the user database, the rest the path below the home.
// Neither the pattern nor a search term holds a name of the account: its name, its full name or a
// word of it. Only names with a digit are looked for, as no name the redactor keeps for everyone
// (folders, files, tools, its placeholders and terms) has one, so any such name found was left in.
#include "SorvikCore/SystemPaths.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikKnowledge/PathRedactor.hpp"
#include "fuzz/FuzzTarget.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

bool joins(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && !std::isalnum(byte);
}

// Without case, accents and the signs between the parts of a name.
std::string folded(std::string_view text) {
    auto key = sorvik::text::searchKey(text);
    std::erase_if(key, joins);
    return key;
}

std::vector<std::string> namesOf(std::string_view userName, std::string_view fullName) {
    std::vector<std::string> names{folded(userName), folded(fullName)};
    const auto key = sorvik::text::searchKey(fullName);
    for (auto start = key.begin(); start != key.end();) {
        const auto end = std::find_if(start, key.end(), joins);
        names.push_back(folded(std::string_view(start, end)));
        start = end == key.end() ? end : end + 1;
    }
    std::erase_if(names, [](const std::string& name) {
        return sorvik::text::graphemeCount(name) < 4 || std::none_of(name.begin(), name.end(), [](char c) {
                   return std::isdigit(static_cast<unsigned char>(c));
               });
    });
    return names;
}

std::vector<std::string> components(std::string_view pattern) {
    std::vector<std::string> parts;
    for (auto start = pattern.begin(); start != pattern.end();) {
        const auto end = std::find(start, pattern.end(), '/');
        parts.emplace_back(start, end);
        start = end == pattern.end() ? end : end + 1;
    }
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sorvik;
    auto rest = fuzz::text(data, size);
    const auto line = [&rest] {
        const auto newline = rest.find('\n');
        const auto taken = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
        return taken;
    };
    const auto userName = line();
    const auto fullName = SystemPaths::fullNameOf(line());

    const std::string home = "/home/ann";
    const PathRedactor redactor(home, {"Atlas"}, userName, fullName);
    const auto result = redactor.redact(home + "/" + std::string(rest));
    // What came from the path, without the words the redactor puts around it, which would otherwise
    // join a name across the boundary.
    std::vector<std::string> shown;
    for (auto& component : components(result.genericPattern))
        shown.push_back(component.starts_with("<file>.") ? component.substr(7) : component);
    for (const auto& term : result.terms)
        shown.push_back(term.ends_with(" file") ? term.substr(0, term.size() - 5) : term);
    for (const auto& name : namesOf(userName, fullName))
        for (const auto& text : shown)
            fuzz::require(folded(text).find(name) == std::string::npos, "a name of the account is left");
    return 0;
}
