/*
 * Builds each pack error from a case plus the values its text needs, and turns that pair into a
 * localised sentence. The static factories are the way in: each fills a payload with the fields of
 * its case, leaves the rest at their defaults and passes it to the private constructor. The
 * constructor calls describe for the text that what() returns and keeps the payload for the
 * accessors. message() calls describe again on the kept payload. A new case therefore needs an
 * enumerator, a factory and a branch in describe.
 */
#include "SorvikKnowledge/KnowledgePackError.hpp"

#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>

namespace sorvik {

namespace {

// A failed validation names at most this many of its messages.
constexpr std::size_t shownValidationMessages = 3;

// Reads only the fields the case's factory fills. The others still hold an empty text, zero or an
// empty list, so a branch that used one would show a blank or a 0 rather than fail.
std::string describe(const KnowledgePackError::Payload& error) {
    using Case = KnowledgePackError::Case;
    // There is no default label, so a compiler that checks enum switches can point out a case
    // added without a text.
    switch (error.which) {
    case Case::unreadable:
        return L10n::format("knowledge.error.unreadable", "The knowledge pack could not be read: %@",
                            {error.text});
    case Case::malformed:
        return L10n::format("knowledge.error.malformed",
                            "The knowledge pack is not in a format Sorvik understands: %@", {error.text});
    case Case::unsupportedFormat:
        return L10n::format("knowledge.error.format",
                            "This knowledge pack uses format %ld, which needs a newer version of Sorvik.",
                            {error.number});
    case Case::tooLarge:
        return L10n::format("knowledge.error.tooLarge", "The knowledge pack is too large (%ld bytes).",
                            {error.number});
    case Case::untrustedKey:
        return L10n::format("knowledge.error.untrustedKey",
                            "The knowledge pack was signed with an unknown key (%@).", {error.text});
    case Case::validationFailed: {
        const auto& all = error.messages;
        // The smaller of the two sizes keeps the end iterator inside the list. With 5 messages the
        // first 3 are copied, with 2 both are, and with none the range is empty. The payload keeps
        // the full list, so messages() still returns all 5.
        const std::vector<std::string> shown(
            all.begin(),
            all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), shownValidationMessages)));
        return L10n::format("knowledge.error.validation", "The knowledge pack did not pass validation: %@",
                            {text::joined(shown, "; ")});
    }
    // The offered version comes first in the sentence and the version in use second, the reverse
    // of the factory's parameter order. With 7 in use and 5 offered it reads "version 5 is not
    // newer than version 7".
    case Case::notNewer:
        return L10n::format("knowledge.error.notNewer",
                            "This pack (version %ld) is not newer than the installed one (version %ld).",
                            {error.offeredVersion, error.number});
    case Case::requiresNewerApplication:
        return L10n::format("knowledge.error.appVersion", "This knowledge pack needs Sorvik %@ or newer.",
                            {error.text});
    case Case::notSigned:
        return L10n::string("knowledge.error.notSigned",
                            "The knowledge pack is not signed. Sorvik only installs signed packs.");
    case Case::noTrustedKeys:
        return L10n::string("knowledge.error.noKeys",
                            "This build has no trusted knowledge-pack key, so packs cannot be installed.");
    case Case::invalidSignature:
        return L10n::string(
            "knowledge.error.signature",
            "The signature of the knowledge pack does not match its contents. It was not installed.");
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return {};
}

} // namespace

// The base class is initialised before the member, so describe reads the payload while it is still
// whole and only then is it moved into payload_.
KnowledgePackError::KnowledgePackError(Payload payload)
    : std::runtime_error(describe(payload)), payload_(std::move(payload)) {}

KnowledgePackError KnowledgePackError::unreadable(std::string reason) {
    return KnowledgePackError({.which = Case::unreadable, .text = std::move(reason)});
}

KnowledgePackError KnowledgePackError::malformed(std::string reason) {
    return KnowledgePackError({.which = Case::malformed, .text = std::move(reason)});
}

KnowledgePackError KnowledgePackError::unsupportedFormat(std::int64_t formatVersion) {
    return KnowledgePackError({.which = Case::unsupportedFormat, .number = formatVersion});
}

KnowledgePackError KnowledgePackError::tooLarge(std::int64_t size) {
    return KnowledgePackError({.which = Case::tooLarge, .number = size});
}

KnowledgePackError KnowledgePackError::untrustedKey(std::string keyIdentifier) {
    return KnowledgePackError({.which = Case::untrustedKey, .text = std::move(keyIdentifier)});
}

KnowledgePackError KnowledgePackError::validationFailed(std::vector<std::string> messages) {
    return KnowledgePackError({.which = Case::validationFailed, .messages = std::move(messages)});
}

// Both parameters are 64-bit integers, so swapped arguments would compile and give a wrong
// sentence. The version in use goes first.
KnowledgePackError KnowledgePackError::notNewer(std::int64_t versionInUse, std::int64_t offeredVersion) {
    return KnowledgePackError(
        {.which = Case::notNewer, .number = versionInUse, .offeredVersion = offeredVersion});
}

KnowledgePackError KnowledgePackError::requiresNewerApplication(std::string minimumVersion) {
    return KnowledgePackError({.which = Case::requiresNewerApplication, .text = std::move(minimumVersion)});
}

KnowledgePackError KnowledgePackError::notSigned() {
    return KnowledgePackError({.which = Case::notSigned});
}

KnowledgePackError KnowledgePackError::noTrustedKeys() {
    return KnowledgePackError({.which = Case::noTrustedKeys});
}

KnowledgePackError KnowledgePackError::invalidSignature() {
    return KnowledgePackError({.which = Case::invalidSignature});
}

// Formats the text anew on each call, whereas what() keeps the text made at construction.
std::string KnowledgePackError::message() const {
    return describe(payload_);
}

} // namespace sorvik
