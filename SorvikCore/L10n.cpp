#include "SorvikCore/L10n.hpp"

#include "SorvikCore/Json.hpp"
#include "SorvikCore/Resources.hpp"

#include <map>

namespace sorvik::L10n {

namespace {

constexpr std::size_t tableLimit = 4 * 1024 * 1024;

using Table = std::map<std::string, std::string, std::less<>>;

// A missing or unreadable table leaves every text at its English default.
Table loadTable() {
    Table table;
    const auto file = resources::path("SorvikKit_SorvikCore.bundle/Localizable.json");
    if (!file)
        return table;
    try {
        const auto document = json::parse(resources::readRegularFile(*file, tableLimit));
        if (!document.is_object())
            return table;
        for (const auto& [key, value] : document.items())
            if (value.is_string())
                table.emplace(key, value.get<std::string>());
    } catch (const std::exception&) {
        table.clear();
    }
    return table;
}

const Table& table() {
    static const Table loaded = loadTable();
    return loaded;
}

} // namespace

std::string string(std::string_view key, std::string_view englishDefault) {
    const auto& texts = table();
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : std::string(englishDefault);
}

std::optional<std::string> fill(std::string_view format, const std::vector<FormatArgument>& arguments) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        const auto rest = format.substr(i + 1);
        if (rest.starts_with('%')) {
            out.push_back('%');
            i += 1;
        } else if (rest.starts_with('@')) {
            if (next >= arguments.size() || !std::holds_alternative<std::string>(arguments[next]))
                return std::nullopt;
            out += std::get<std::string>(arguments[next++]);
            i += 1;
        } else if (rest.starts_with("ld") || rest.starts_with("lld")) {
            if (next >= arguments.size() || !std::holds_alternative<std::int64_t>(arguments[next]))
                return std::nullopt;
            out += std::to_string(std::get<std::int64_t>(arguments[next++]));
            i += rest.starts_with("lld") ? 3 : 2;
        } else {
            return std::nullopt;
        }
    }
    if (next != arguments.size())
        return std::nullopt;
    return out;
}

std::string format(std::string_view key, std::string_view englishDefault,
                   const std::vector<FormatArgument>& arguments) {
    if (auto filled = fill(string(key, englishDefault), arguments))
        return std::move(*filled);
    if (auto filled = fill(englishDefault, arguments))
        return std::move(*filled);
    return std::string(englishDefault);
}

} // namespace sorvik::L10n
