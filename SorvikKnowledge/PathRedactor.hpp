// Turns the path of a place on this computer into a generic pattern that says what kind of place it
// is without saying whose it is: the user's name, their own folder and file names, version folders
// and identifiers unique to this machine become placeholders, while well-known folder, file, tool
// and application names stay, and so do the names that applications give the folders of a Linux home
// (a hidden folder directly in it, a child of ~/.config, ~/.cache, ~/.local/share or ~/.var/app)
// unless such a name is the user's own: one that holds the account's name or the user's full name,
// or an "@" as an address does. The pattern keys the user's feedback; its search terms are all that a
// community search ever sends.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikKnowledge/OwnNames.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sorvik {

class PathRedactor {
public:
    struct Redaction {
        // What was removed.
        enum class Kind { userName, projectOrFolderName, fileName, uniqueIdentifier, versionName };

        Kind kind = Kind::projectOrFolderName;
        // How many path components of the kind were removed; at least 1.
        std::int64_t count = 1;

        // The kind's case name.
        std::string_view id() const;
        // "Removed ….", with the count when more than one was removed.
        std::string summary() const;

        friend bool operator==(const Redaction&, const Redaction&) = default;
    };

    struct Result {
        // "~/" or "/" followed by the kept and replaced components.
        std::string genericPattern{};
        // "Linux", the named terms, the context terms, then the purpose term.
        std::vector<std::string> terms{};
        // One per kind that occurred, by the kind's case name.
        std::vector<Redaction> redactions{};

        friend bool operator==(const Result&, const Result&) = default;
    };

    // The extra names (a pack's creators) stay in a path like the built-in names of tools, vendors
    // and applications, whatever their letter case. `userName` is the account's name: the home's
    // removal counts as removing the user's name only when one of the home's components is that name,
    // whatever its letter case; without a name it never does. `fullName` is the user's name as the
    // account database gives it. A name that would stay, or a file's extension, is left out as the
    // user's name when it holds one of the user's own names in any way it is written (see OwnNames),
    // unless it is one of the known names.
    explicit PathRedactor(std::string_view homeDirectory,
                          const std::vector<std::string>& extraKnownNames = {},
                          std::string_view userName = {}, std::string_view fullName = {});

    // Normalised.
    const std::string& homeDirectory() const { return homeDirectory_; }
    // Lower-cased.
    const std::unordered_set<std::string>& knownNames() const { return knownNames_; }

    // Never fails: the empty path and the root give "/".
    Result redact(std::string_view path) const;
    std::string redactedPattern(std::string_view path) const;

    // The texts without repeats (exact comparison), each at its first place.
    static std::vector<std::string> uniqued(const std::vector<std::string>& texts);

    friend bool operator==(const PathRedactor&, const PathRedactor&) = default;

private:
    // What a name that would stay in the pattern says of the user, if anything: their name, or, with
    // an "@", a name of theirs.
    std::optional<Redaction::Kind> ownersPart(std::string_view component, const std::string& lowered) const;

    std::string homeDirectory_;
    std::vector<std::string> homeComponents_; // lower-cased
    bool homeHoldsUserName_;
    std::unordered_set<std::string> knownNames_;
    OwnNames ownNames_;
};

inline constexpr EnumTable<PathRedactor::Redaction::Kind, 5> redactionKindTable{
    {"userName", "projectOrFolderName", "fileName", "uniqueIdentifier", "versionName"}};

constexpr std::string_view rawValue(PathRedactor::Redaction::Kind kind) {
    return redactionKindTable.name(kind);
}

// Exact, case-sensitive match of a case name.
constexpr std::optional<PathRedactor::Redaction::Kind> redactionKindFromRawValue(std::string_view text) {
    return redactionKindTable.parse(text);
}

// What such a removed component was, as the user reads it ("your user name").
std::string title(PathRedactor::Redaction::Kind kind);

} // namespace sorvik
