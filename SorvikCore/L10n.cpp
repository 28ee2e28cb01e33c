/*
 * Looks up texts by key in a JSON table that is read once, and fills in their arguments. A plain
 * text needs one lookup; a format goes on to the filler, which refuses any mismatch between
 * placeholders and arguments, and then the English default is tried the same way. A counted text
 * first gets a plural category, then a form from the table, then the English form. The lookups
 * report no error: their last resort is the English text as written.
 */
#include "SorvikCore/L10n.hpp"

#include "SorvikCore/Json.hpp"
#include "SorvikCore/Resources.hpp"

#include <map>
#include <memory>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

namespace sorvik::L10n {

namespace {

constexpr std::size_t tableLimit = 4 * 1024 * 1024;

using Texts = std::map<std::string, std::string, std::less<>>;

struct Table {
    Texts texts;
    // By key, the forms by plural category.
    std::map<std::string, Texts, std::less<>> plurals;
};

Texts pluralForms(const Json& forms) {
    Texts read;
    for (const auto& [category, text] : forms.items())
        if (text.is_string())
            read.emplace(category, text.get<std::string>());
    return read;
}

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
        // The type of the value decides: a string is a plain text, an object holds plural forms,
        // and anything else is skipped.
        for (const auto& [key, value] : document.items()) {
            if (value.is_string())
                table.texts.emplace(key, value.get<std::string>());
            else if (value.is_object())
                table.plurals.emplace(key, pluralForms(value));
        }
    } catch (const std::exception&) {
        // Entries read before the failure are dropped too, so the table is either complete or
        // empty.
        table = {};
    }
    return table;
}

const Table& table() {
    // Loaded on the first lookup and kept until the process ends, so later changes to the file
    // have no effect. The language runs this initialization once even when several threads arrive
    // together.
    static const Table loaded = loadTable();
    return loaded;
}

// A plural form may leave out the count, the first argument, as English's "this item" does.
std::optional<std::string> fillForm(std::string_view form, const std::vector<FormatArgument>& arguments) {
    // All arguments are tried first: "%ld items" with 3 gives "3 items". "This item" with 1 fails
    // here because the argument is left over, and succeeds below without it.
    if (auto done = fill(form, arguments))
        return done;
    if (arguments.empty())
        return std::nullopt;
    return fill(form, std::vector<FormatArgument>(arguments.begin() + 1, arguments.end()));
}

// The table's texts are English, so their plural forms follow English rules.
std::string tableCategory(std::int64_t count) {
    static const std::unique_ptr<const icu::PluralRules> rules = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<const icu::PluralRules> made(icu::PluralRules::forLocale(icu::Locale("en"), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!rules)
        return count == 1 ? "one" : "other";
    std::string category;
    rules->select(static_cast<double>(count)).toUTF8String(category);
    return category;
}

} // namespace

std::string string(std::string_view key, std::string_view englishDefault) {
    const auto& texts = table().texts;
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : std::string(englishDefault);
}

// Walks the format once and takes the arguments strictly from left to right, so a translation
// cannot reorder them. An unknown placeholder, or a "%" at the end, makes the whole fill fail.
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
            // Steps over the letters after "%"; the loop's own increment accounts for the "%"
            // itself.
            i += rest.starts_with("lld") ? 3 : 2;
        } else {
            return std::nullopt;
        }
    }
    // A leftover argument counts as a mismatch, so that a text that drops a value is not shown as
    // if complete.
    if (next != arguments.size())
        return std::nullopt;
    return out;
}

std::string format(std::string_view key, std::string_view englishDefault,
                   const std::vector<FormatArgument>& arguments) {
    if (auto filled = fill(string(key, englishDefault), arguments))
        return std::move(*filled);
    // The table's text did not fit. If the default does not fit either, it is returned with its
    // placeholders still in it.
    if (auto filled = fill(englishDefault, arguments))
        return std::move(*filled);
    return std::string(englishDefault);
}

std::string plural(std::string_view key, std::int64_t count, std::string_view englishOne,
                   std::string_view englishOther, const std::vector<FormatArgument>& arguments) {
    const auto category = tableCategory(count);
    const auto english = category == "one" ? englishOne : englishOther;
    const auto& plurals = table().plurals;
    if (const auto forms = plurals.find(key); forms != plurals.end()) {
        auto form = forms->second.find(category);
        // A key may lack the exact category; "other" stands in before the English texts are
        // considered.
        if (form == forms->second.end())
            form = forms->second.find("other");
        if (form != forms->second.end())
            if (auto filled = fillForm(form->second, arguments))
                return std::move(*filled);
    }
    if (auto filled = fillForm(english, arguments))
        return std::move(*filled);
    return std::string(english);
}

} // namespace sorvik::L10n
