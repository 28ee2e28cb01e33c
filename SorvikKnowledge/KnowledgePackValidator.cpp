/*
 * Checks a pack's contents and returns a list of issues instead of stopping at the first one.
 * validate looks at the pack's own fields, then at each entry with its texts and sources, and last
 * at entries that share a pattern. The checks append to one shared list through add, which derives
 * the severity from the code. SourceTables carries what earlier entries cited, so its findings
 * depend on pack order. Callers split the result with errors and warnings or ask hasErrors.
 */
#include "SorvikKnowledge/KnowledgePackValidator.hpp"

#include "SorvikClassification/PathPattern.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikCore/VersionRequirement.hpp"

#include <algorithm>
#include <unordered_map>
#include <uriparser/Uri.h>

namespace sorvik::KnowledgePackValidator {

namespace {

using Issue = KnowledgeValidationIssue;
using Code = Issue::Code;
using Issues = std::vector<Issue>;

constexpr double oneDay = 86'400;
// The message in validateEntry spells out the same 0.05, so the two have to change together.
constexpr double minimumConfidence = 0.05;
constexpr std::string_view redditMainHost = "reddit.com";
constexpr std::string_view open = "\u201C";
constexpr std::string_view close = "\u201D";

// A check chooses only the code, and severityOf settles whether that is an error or a warning.
// Issues about the pack as a whole pass no entry identifier.
void add(Issues& issues, Code code, const std::optional<Uuid>& entry, std::string message) {
    issues.push_back({Issue::severityOf(code), code, entry, std::move(message)});
}

std::string inQuotes(std::string_view text) {
    return std::string(open) + std::string(text) + std::string(close);
}

bool isBlank(std::string_view text) {
    return text::trimmedSpaces(text).empty();
}

// Allows one day of tolerance for clocks and time zones that differ. A date 23 hours ahead passes,
// and one 25 hours ahead is reported.
bool isInFuture(Date date, Date now) {
    return date > now.adding(oneDay);
}

// The link's host in lower case with one leading "www." removed; empty without a host.
std::string hostOf(const std::string& url) {
    UriUriA uri;
    const char* error = nullptr;
    if (uriParseSingleUriExA(&uri, url.data(), url.data() + url.size(), &error) != URI_SUCCESS)
        return {};
    // The host is copied out before the parse result is released. A link without a host leaves the
    // pointer null and gives an empty text, which matches none of the host lists.
    std::string host = uri.hostText.first ? std::string(uri.hostText.first, uri.hostText.afterLast) : "";
    uriFreeUriMembersA(&uri);
    host = text::lowercased(host);
    if (host.starts_with("www."))
        host.erase(0, 4);
    return host;
}

// The dot in the suffix keeps other domains out: "np.reddit.com" matches, "notreddit.com" does
// not.
bool isRedditHost(const std::string& host) {
    return redditHosts().contains(host) || host.ends_with("." + std::string(redditMainHost));
}

// Looks for the licence name anywhere in the text, ignoring case, so "cc by-sa 4.0" is enough. An
// absent licence fails.
bool hasCreativeCommonsShareAlike(const std::optional<std::string>& license) {
    return license && text::caseFolded(*license).find(text::caseFolded("CC BY-SA")) != std::string::npos;
}

// The checks are independent of each other, so one source can yield several issues, even two with
// the same code. The entry's identifier is attached to each, and the link or title in the message
// tells which source is meant.
void validateSource(Issues& issues, const KnowledgeEntry& entry, const SourceReference& source, Date now) {
    const auto id = entry.id();
    const auto& url = source.url;
    if (!source.hasSecureLink())
        add(issues, Code::insecureSourceURL, id,
            "Source " + inQuotes(source.title) + " must use an https link (found " + url + ").");
    if (isBlank(source.publisher) || isBlank(source.title))
        add(issues, Code::missingAttribution, id,
            "Every source needs a publisher and a title (" + url + ").");
    if (source.tier == EvidenceTier::communityConsensus || source.tier == EvidenceTier::modelInference)
        add(issues, Code::computedTierOnSource, id,
            inQuotes(rawValue(source.tier)) +
                " is computed from several sources and cannot be the tier of a single source (" + url + ").");
    if (isInFuture(source.retrievedAt, now))
        add(issues, Code::futureDate, id,
            "The retrieval date of " + inQuotes(source.title) + " is in the future.");
    const auto host = hostOf(url);
    if (isRedditHost(host)) {
        if (source.usage != SourceReference::Usage::linkOnly)
            add(issues, Code::redditSourceMustBeLinkOnly, id,
                "Reddit sources may only be referenced as manually reviewed links (" + url + ").");
        if (!source.attributionText)
            add(issues, Code::missingAttribution, id,
                "Reddit sources must record attribution text (" + url + ").");
    }
    // Compared with the list exactly, unlike the Reddit test, which accepts subdomains. A further
    // site needs its own line in stackExchangeHosts.
    if (stackExchangeHosts().contains(host)) {
        if (!hasCreativeCommonsShareAlike(source.licenseText))
            add(issues, Code::missingLicense, id,
                "Stack Exchange sources must record their Creative Commons licence (" + url + ").");
        if (!source.attributionText)
            add(issues, Code::missingAttribution, id,
                "Stack Exchange sources must record attribution text (" + url + ").");
    }
}

bool hasComponents(std::string_view piece) {
    return !VersionRequirement::parseComponents(piece).empty();
}

// Accepts an empty text, "*", a single version, a version with a trailing plus and a range. For
// "12-14" both "12" and "14" must yield components; for "13+" only "13" is checked. Whether a
// range runs upwards is not looked at.
bool isUnderstoodVersionRequirement(std::string_view requirement) {
    auto text = text::trimmedSpaces(requirement);
    if (text.empty() || text == "*")
        return true;
    // The plus is taken off first so that only the version itself is left to parse.
    if (text.ends_with('+'))
        text.remove_suffix(1);
    const auto hyphen = text.find('-');
    if (hyphen == std::string_view::npos)
        return hasComponents(text);
    return hasComponents(text.substr(0, hyphen)) && hasComponents(text.substr(hyphen + 1));
}

void validateTexts(Issues& issues, const KnowledgeEntry& entry) {
    const auto id = entry.id();
    const auto& title = entry.title();
    // The pattern is parsed only when it is not blank, so an entry gets at most one issue about
    // its pattern.
    if (isBlank(entry.pattern()))
        add(issues, Code::invalidPattern, id, "The entry has no pattern.");
    else if (PathPattern(entry.pattern()).segments().empty())
        add(issues, Code::invalidPattern, id,
            "The pattern " + inQuotes(entry.pattern()) + " matches nothing.");
    if (isBlank(title) || isBlank(entry.purposeSummary()))
        add(issues, Code::emptyText, id,
            "Entry " + inQuotes(entry.pattern()) + " needs a title and a purpose summary.");
    // Counts characters as a reader sees them, not bytes, so an accented letter or an emoji made
    // of several code points counts once. A summary of exactly the maximum length passes.
    const auto summaryLength = text::graphemeCount(entry.purposeSummary());
    if (summaryLength > maximumSummaryLength)
        add(issues, Code::textTooLong, id,
            "The summary of " + inQuotes(title) + " is " + std::to_string(summaryLength) +
                " characters; summaries are limited to " + std::to_string(maximumSummaryLength) +
                " so that they stay original.");
    // Both lists share one limit, and each condition that is too long gets its own issue.
    for (const auto* conditions : {&entry.safetyConditions(), &entry.contraindications()})
        for (const auto& condition : *conditions)
            if (text::graphemeCount(condition) > maximumConditionLength)
                add(issues, Code::textTooLong, id,
                    "A condition of " + inQuotes(title) + " is longer than " +
                        std::to_string(maximumConditionLength) + " characters.");
}

// Runs every check that needs only this entry and the current time. Comparisons with other entries
// are left to SourceTables and contradictoryOverlaps.
void validateEntry(Issues& issues, const KnowledgeEntry& entry, Date now) {
    const auto id = entry.id();
    const auto& title = entry.title();
    validateTexts(issues, entry);
    // Written so that a confidence that is no number fails too.
    if (!(entry.confidence() >= minimumConfidence && entry.confidence() <= 1))
        add(issues, Code::invalidConfidence, id,
            "Confidence of " + inQuotes(title) + " must be between 0.05 and 1.");
    if (entry.status() == KnowledgeStatus::draft)
        add(issues, Code::draftEntryInPack, id, "Draft entry " + inQuotes(title) + " must not be published.");
    if (entry.sources().empty())
        add(issues, Code::missingSources, id,
            "Entry " + inQuotes(title) +
                " cites no source. Every entry must name where the information comes from.");
    // The two date checks exclude each other: an entry dated in the future is not also tested for
    // being stale.
    if (isInFuture(entry.lastVerifiedAt(), now))
        add(issues, Code::futureDate, id,
            "The verification date of " + inQuotes(title) + " is in the future.");
    else if (entry.isStale(now))
        add(issues, Code::staleEntry, id,
            "Entry " + inQuotes(title) + " was last verified " +
                std::to_string(entry.daysSinceVerification(now)) + " days ago and should be re-checked.");
    const auto maximum = entry.maximumRecommendedSafetyLevel();
    const auto tier = entry.effectiveTier();
    // Only the two most permissive levels need documented evidence. An entry on an undocumented
    // tier passes this check with any other level.
    if (!isDocumented(tier) && (maximum == SafetyLevel::safe || maximum == SafetyLevel::lowRisk))
        add(issues, Code::tooPermissiveForEvidence, id,
            inQuotes(title) + " allows " + std::string(name(maximum)) + " but rests on " +
                std::string(rawValue(tier)) + "; community evidence can never go below review.");
    // Relies on the order of SafetyLevel, where a more permissive level compares as smaller. A
    // maximum equal to the floor of the content kind passes.
    if (maximum < safetyFloor(entry.contentKind()))
        add(issues, Code::tooPermissiveForContentKind, id,
            inQuotes(title) + " describes " + std::string(rawValue(entry.contentKind())) + " but allows " +
                std::string(name(maximum)) + ".");
    for (const auto* requirements : {&entry.macOSVersions(), &entry.applicationVersions()})
        for (const auto& requirement : *requirements)
            if (!isUnderstoodVersionRequirement(requirement))
                add(issues, Code::unparsableVersionRequirement, id,
                    "Version requirement " + inQuotes(requirement) + " of " + inQuotes(title) +
                        " could not be understood and will be ignored.");
    const auto& sources = entry.sources();
    // The test for an empty list is needed because all_of is true for an empty range. Without it,
    // an entry with no sources would be reported here as well as under missingSources.
    if (!sources.empty() && std::all_of(sources.begin(), sources.end(), [](const SourceReference& source) {
            return source.usage == SourceReference::Usage::linkOnly;
        }))
        add(issues, Code::linkOnlyEvidenceOnly, id,
            inQuotes(title) + " rests only on link-only sources; Sorvik may keep the link but must not reuse "
                              "their content.");
    for (const auto& source : sources)
        validateSource(issues, entry, source, now);
}

// What the pack's sources must agree on across entries: one record per identifier, one
// identifier per cited page.
struct SourceTables {
    // Holds the record seen last for each identifier, so a source is compared with its latest
    // predecessor and not with the first one.
    std::unordered_map<Uuid, SourceReference> byIdentifier;
    std::unordered_map<std::string, Uuid> identifierByPage;

    void check(Issues& issues, const KnowledgeEntry& entry, const SourceReference& source) {
        const auto held = byIdentifier.find(source.id);
        if (held != byIdentifier.end() && held->second != source)
            add(issues, Code::inconsistentSourceIdentifier, entry.id(),
                "Source " + source.id.string() + " is used with different contents in more than one entry.");
        // Replaces the held record even after a mismatch. Contents A, B, B under one identifier
        // give one issue, while A, B, A give two.
        byIdentifier.insert_or_assign(source.id, source);
        // Pages are compared by this key rather than by the raw link. Citing a page again under
        // the same identifier is fine; a different identifier for it is reported.
        const auto page = source.independenceKey();
        const auto cited = identifierByPage.find(page);
        if (cited != identifierByPage.end() && cited->second != source.id)
            add(issues, Code::duplicateSourceURL, entry.id(),
                "The page " + page + " is cited more than once; it counts as one independent source.");
        identifierByPage.insert_or_assign(page, source.id);
    }
};

// The published entries grouped by lower-cased pattern, groups and members in pack order.
std::vector<std::vector<KnowledgeEntry>> entriesByPattern(const KnowledgePack& pack) {
    std::vector<std::vector<KnowledgeEntry>> groups;
    // Maps a lower-cased pattern to its index in groups. The map has no useful order, so the
    // vector is what preserves pack order.
    std::unordered_map<std::string, std::size_t> groupOf;
    for (auto& entry : pack.activeEntries()) {
        // The current size is the index the new group will get, which holds only because the group
        // is appended right below. Patterns "~/A", "~/B", "~/a" give the groups {"~/A", "~/a"} and
        // {"~/B"}.
        const auto [found, added] = groupOf.try_emplace(text::lowercased(entry.pattern()), groups.size());
        if (added)
            groups.emplace_back();
        groups[found->second].push_back(std::move(entry));
    }
    return groups;
}

// Reports each group at most once, under its first entry, however many of its members disagree.
void contradictoryOverlaps(Issues& issues, const KnowledgePack& pack) {
    for (const auto& group : entriesByPattern(pack)) {
        const auto any = [&](auto predicate) { return std::any_of(group.begin(), group.end(), predicate); };
        // A single entry has nothing to contradict, and one disputed member is enough to exempt
        // its whole group.
        if (group.size() < 2 ||
            any([](const KnowledgeEntry& e) { return e.status() == KnowledgeStatus::disputed; }))
            continue;
        // A conflict needs both sides in the group: at least one entry whose content is disposable
        // and one whose content is not. Different kinds on the same side do not count.
        if (any([](const KnowledgeEntry& e) { return isDisposable(e.contentKind()); }) &&
            any([](const KnowledgeEntry& e) { return !isDisposable(e.contentKind()); }))
            add(issues, Code::overlappingContradictoryEntries, group.front().id(),
                "Entries for " + inQuotes(text::lowercased(group.front().pattern())) +
                    " disagree about what the location holds. Mark them as disputed or resolve the "
                    "conflict.");
    }
}

// Copies the matching issues and keeps their order, so messages taken from the result stay in
// issue order.
Issues withSeverity(const Issues& issues, Issue::Severity severity) {
    Issues kept;
    std::copy_if(issues.begin(), issues.end(), std::back_inserter(kept),
                 [&](const Issue& issue) { return issue.severity == severity; });
    return kept;
}

} // namespace

const std::unordered_set<std::string>& redditHosts() {
    static const std::unordered_set<std::string> hosts{"reddit.com", "redd.it", "old.reddit.com",
                                                       "new.reddit.com"};
    return hosts;
}

const std::unordered_set<std::string>& stackExchangeHosts() {
    static const std::unordered_set<std::string> hosts{
        "stackexchange.com",      "meta.stackexchange.com", "stackoverflow.com", "apple.stackexchange.com",
        "unix.stackexchange.com", "superuser.com",          "askubuntu.com",     "serverfault.com",
    };
    return hosts;
}

// An unsupported format or bad metadata does not end the run; the entries are still checked.
// Version 0 is accepted, negative ones are not.
std::vector<KnowledgeValidationIssue> validate(const KnowledgePack& pack, Date now) {
    Issues issues;
    if (pack.formatVersion != KnowledgePack::currentFormatVersion)
        add(issues, Code::unsupportedFormatVersion, std::nullopt,
            "Pack format version " + std::to_string(pack.formatVersion) + " is not supported (expected " +
                std::to_string(KnowledgePack::currentFormatVersion) + ").");
    if (pack.identifier.empty() || pack.title.empty() || pack.version < 0)
        add(issues, Code::invalidPackMetadata, std::nullopt,
            "The pack needs an identifier, a title and a version.");
    if (isInFuture(pack.createdAt, now))
        add(issues, Code::futureDate, std::nullopt, "The pack creation date is in the future.");

    std::unordered_set<Uuid> seen;
    SourceTables sources;
    for (const auto& entry : pack.entries) {
        // The first entry with an identifier passes and each repeat is reported, so three entries
        // sharing one give two issues. A repeat is still validated in full.
        if (!seen.insert(entry.id()).second)
            add(issues, Code::duplicateEntryIdentifier, entry.id(),
                "Two entries share the identifier " + entry.id().string() + ".");
        validateEntry(issues, entry, now);
        for (const auto& source : entry.sources())
            sources.check(issues, entry, source);
    }
    // Needs the whole pack, so its issues come after those of the single entries.
    contradictoryOverlaps(issues, pack);
    return issues;
}

std::vector<KnowledgeValidationIssue> errors(const std::vector<KnowledgeValidationIssue>& issues) {
    return withSeverity(issues, Issue::Severity::error);
}

std::vector<KnowledgeValidationIssue> warnings(const std::vector<KnowledgeValidationIssue>& issues) {
    return withSeverity(issues, Issue::Severity::warning);
}

// Stops at the first error and copies nothing. A list that is empty or holds only warnings gives
// false.
bool hasErrors(const std::vector<KnowledgeValidationIssue>& issues) {
    return std::any_of(issues.begin(), issues.end(),
                       [](const Issue& issue) { return issue.severity == Issue::Severity::error; });
}

} // namespace sorvik::KnowledgePackValidator
