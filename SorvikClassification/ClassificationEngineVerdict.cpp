// The full verdict on one item: the protected-path policy first, then the rule recorded in the
// item's compact classification, then what its dates, contents, owners and download facts add.
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/KnownOrigins.hpp"
#include "SorvikCore/AgeFormatting.hpp"
#include "SorvikCore/FileURL.hpp"
#include "SorvikCore/L10n.hpp"
#include "SorvikCore/Text.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <uriparser/Uri.h>

namespace sorvik {

namespace {

using Kind = Evidence::Kind;

// A double, so that dividing an interval by it keeps the fraction until the result is cut to whole
// days.
constexpr double secondsPerDay = 86400;
// Used when no rule matched; a rule brings its own window.
constexpr std::int64_t defaultActivityWindowDays = 2;
// 100 × 1024 × 1024 bytes. An item of exactly this size already counts as large.
constexpr std::int64_t largeItemBytes = 104857600;
// Compared with the matched rule's identifier, so that a folder classified as a repository is not
// also reported as containing one. It has to stay equal to the identifier in the catalogue.
constexpr std::string_view gitRepositoryRule = "userdata.git-repository";

// Safe, low risk or review required: levels at which the explanation still talks about removing.
bool removableLevel(SafetyLevel level) {
    // Compares by the order of the enumerators, so a level inserted before reviewRequired would
    // count as removable here.
    return level <= SafetyLevel::reviewRequired;
}

// The host of the first download address that is a URL with one.
std::optional<std::string> firstHost(const std::vector<std::string>& sources) {
    for (const auto& source : sources) {
        UriUriA uri;
        const char* error = nullptr;
        // A source that does not parse is skipped and not treated as an error. uriparser needs no
        // freeing after a failed parse, so going on here leaks nothing.
        if (uriParseSingleUriExA(&uri, source.data(), source.data() + source.size(), &error) != URI_SUCCESS)
            continue;
        std::optional<std::string> host;
        if (uri.hostText.first && uri.hostText.afterLast != uri.hostText.first)
            host.emplace(uri.hostText.first, uri.hostText.afterLast);
        // Runs before the return so that the parsed parts are released with or without a host. The
        // host has been copied into its own string by then.
        uriFreeUriMembersA(&uri);
        if (host)
            return host;
    }
    return std::nullopt;
}

// The evidence and sentences of one verdict as they are gathered.
struct Draft {
    // Each entry carries its own effect on confidence and risk, and the two scores are sums over
    // this list. Adding evidence with non-zero impacts therefore changes the verdict's numbers as
    // well as its text.
    std::vector<Evidence> evidence;
    // Kept apart from the evidence because these become the explanation, joined with spaces in the
    // order they were added.
    std::vector<std::string> lines;

    void add(Kind kind, std::string summary, double confidenceImpact = 0, double riskImpact = 0) {
        evidence.push_back({kind, std::move(summary), confidenceImpact, riskImpact});
    }
    void addRuleLines(const ClassificationRule& rule) {
        for (const auto& line : rule.evidence())
            add(Kind::location, line);
    }

    double confidence(double base) const {
        const auto impacts =
            std::accumulate(evidence.begin(), evidence.end(), 0.0,
                            [](double sum, const Evidence& e) { return sum + e.confidenceImpact; });
        // The bounds keep the score from claiming certainty either way: a base of 0.95 with two
        // marker hits of 0.03 sums to 1.01 and is reported as 0.99.
        return std::clamp(base + impacts, 0.05, 0.99);
    }
    double risk(SafetyLevel safety) const {
        const auto base = baseRisk(safety);
        const auto impacts =
            std::accumulate(evidence.begin(), evidence.end(), 0.0,
                            [](double sum, const Evidence& e) { return sum + e.riskImpact; });
        // Reassuring evidence can take off at most a fifth of the level's base risk. With a base
        // of 0.5 and impacts of -0.15 the sum is 0.35, and the result is 0.4. The upper end is
        // capped at 1.
        return std::min(std::max(base + impacts, 0.8 * base), 1.0);
    }
};

std::string localized(std::string_view key, std::string_view english) {
    return L10n::string(key, english);
}

std::string localized(std::string_view key, std::string_view english, std::vector<FormatArgument> arguments) {
    return L10n::format(key, english, arguments);
}

// The prefix marks verdicts that come from the protected-path policy, so they can be told from
// catalogue rules by identifier.
std::string policyIdentifier(ProtectionReason reason) {
    return "policy." + std::string(rawValue(reason));
}

} // namespace

// A protected path returns early. Otherwise category, level, action and base confidence start from
// the rule or the policy, and the later blocks adjust them in sequence. Their order matters: the
// closing steps read the level, the age and the active and running flags left by earlier ones, and
// the scores are computed last.
ClassificationResult ClassificationEngine::classify(const ClassificationContext& context,
                                                    std::optional<CompactClassification> given,
                                                    const ApplicationInventory* inventory, Date now) const {
    const auto compact = given ? *given : compactClassification(context, nullptr, now);
    const auto verdict = policy_.evaluate(context.location.path);
    // Null when the compact classification names no rule, as for an unknown item. Everything below
    // that needs a rule tests this pointer.
    const ClassificationRule* rule = catalog_->rule(compact.ruleIndex);
    const bool inherited = compact.traits.contains(ClassificationTraits::inherited);
    // The rule of an inherited classification matched an ancestor, so names and origins are taken
    // from that folder. If its path was not supplied, the item's own path stands in.
    const std::string originPath =
        inherited && context.inheritedFromPath ? *context.inheritedFromPath : context.location.path;
    const auto origin = rule ? resolveOrigin(*rule, context, originPath, inventory) : std::nullopt;
    Draft draft;

    // Dates, contents, applications and downloads are not consulted for a protected item, since
    // nothing they add could relax it.
    if (verdict && verdict->isProtected()) {
        draft.add(Kind::protection, protectionEvidence(*verdict, context.location.path));
        if (rule)
            draft.addRuleLines(*rule);
        // A matching rule still says what the item is, but level, action, explanation and
        // identifier come from the policy, so a rule cannot make a protected path look removable.
        return ClassificationResult({
            .category = rule ? rule->category() : verdict->category,
            .categoryPath = rule ? rule->categoryPath() : std::vector{displayName(verdict->category)},
            .safetyLevel = SafetyLevel::protected_,
            .confidence = 0.95,
            .riskScore = 1.0,
            .explanation = verdict->explanation,
            .evidence = std::move(draft.evidence),
            .recommendedAction = RecommendedAction::protected_,
            .origin = origin,
            .ruleIdentifier = policyIdentifier(verdict->reason),
        });
    }

    auto category = compact.category;
    auto safety = compact.safety;
    std::vector<std::string> categoryPath;
    // The confidence of an item that nobody recognised. It stays in force when there is neither a
    // rule nor a policy verdict; both of those replace it below.
    double baseConfidence = 0.25;
    auto action = RecommendedAction::review;

    if (!rule) {
        categoryPath = {displayName(category)};
        // With neither rule nor verdict the category is reset to unknown whatever the compact
        // value said. If there is a verdict, the policy block further down fills these fields
        // instead.
        if (!verdict) {
            category = FileCategory::unknown;
            categoryPath = {displayName(FileCategory::unknown)};
            safety = atLeast(SafetyLevel::unknown, safety);
            draft.lines.push_back(localized(
                "explain.unknown", "Sorvik does not recognize this item, so it is treated as important until "
                                   "you check it. Review it before removing anything."));
            draft.add(Kind::heuristic,
                      localized("evidence.noRule",
                                "No classification rule matched this location, name or file type."));
        }
    } else {
        double penalty = 0;
        if (inherited) {
            const auto ancestor = FileURL::lastPathComponent(originPath);
            const auto& path = rule->categoryPath();
            // The last step of the category path is the most specific label; a rule without a path
            // falls back to the name of its category.
            const auto label = path.empty() ? displayName(rule->category()) : path.back();
            draft.lines.push_back(localized("explain.inherited", "Part of “%@” (%@).", {ancestor, label}));
            draft.add(Kind::location,
                      localized("evidence.inherited", "Inside “%@”, which Sorvik classified as %@.",
                                {ancestor, text::joined(path, " › ")}));
            // Matching through an ancestor is weaker than matching the item itself: a rule with
            // confidence 0.9 starts at 0.85 here.
            penalty = 0.05;
        }
        // Filled from originPath, so for an inherited item the sentence speaks of the folder that
        // the rule matched.
        draft.lines.push_back(fillExplanation(rule->explanationTemplate(), originPath, origin));
        draft.addRuleLines(*rule);
        const auto& match = rule->match();
        // Markers are facts about this item and its folder. An inherited rule matched somewhere
        // above, so they would not explain why it applied. The intersection below names just those
        // markers that the rule asks for and that were found.
        if (!match.parentMarkers.isEmpty() && !inherited) {
            if (const auto names = (context.parentMarkers & match.parentMarkers).displayNames();
                !names.empty())
                draft.add(Kind::siblingMarker,
                          localized("evidence.parentMarkers", "The same folder contains %@.",
                                    {text::joined(names, ", ")}),
                          0.03);
        }
        // The item's own markers are optional, and a context without them adds no evidence.
        if (!match.ownMarkers.isEmpty() && !inherited && context.ownMarkers) {
            if (const auto names = (*context.ownMarkers & match.ownMarkers).displayNames(); !names.empty())
                draft.add(Kind::packageStructure,
                          localized("evidence.ownMarkers", "Contains %@.", {text::joined(names, ", ")}),
                          0.03);
        }
        if (!match.extensions.empty() && !context.fileExtension.empty())
            draft.add(Kind::fileExtension,
                      localized("evidence.extension", "File extension .%@.", {context.fileExtension}));
        if (rule->reproducible())
            draft.add(Kind::reproducibility,
                      localized("evidence.reproducible",
                                "Data of this kind is normally recreated automatically when needed."),
                      0, -0.05);
        // Replaces the starting 0.25. The impacts of the evidence are not included yet;
        // Draft::confidence adds them at the end.
        baseConfidence = rule->confidence() - penalty;
        action = rule->action();
        categoryPath = rule->categoryPath();
    }

    // Protected verdicts have already returned, so this one merely sets a lowest level that the
    // rule may not undercut.
    if (verdict) {
        draft.add(Kind::protection, protectionEvidence(*verdict, context.location.path), 0, 0.05);
        safety = atLeast(safety, verdict->floor);
        // Without a rule the policy is the sole source of knowledge about the item, so it supplies
        // the category and a firm confidence, and the advice is to keep it.
        if (!rule) {
            category = verdict->category;
            categoryPath = {displayName(category)};
            baseConfidence = 0.8;
            action = RecommendedAction::keep;
        }
        // The floor is compared with the rule's own level, because safety has just been raised and
        // can no longer show whether the policy made a difference. If the rule was already as
        // strict, its own sentences are enough.
        if (!rule || verdict->floor > rule->safety())
            draft.lines.push_back(verdict->explanation);
    }

    // Age and activity. Of a folder not read whole, its own dates and those of what was read in it
    // say nothing of when what it holds last changed.
    const bool container = isContainer(context.kind);
    // The two flags matter for containers alone; a file is judged by its own dates.
    const bool unread = container && (context.contentsUnread || context.contentsPartlyUnread);
    // When both flags are set, the stronger statement wins and the partial one is left out.
    if (unread && context.contentsUnread)
        draft.add(Kind::heuristic, localized("evidence.unreadContents",
                                             "Its contents could not be read, so nothing is known about "
                                             "what it holds or when it last changed."));
    else if (unread)
        draft.add(Kind::heuristic, localized("evidence.partlyUnreadContents",
                                             "Part of its contents could not be read, so it is not known "
                                             "when what it holds last changed."));
    // An empty value switches off every later step that depends on age: the activity check, the
    // advice on old installers and the step down to safe. A folder that was not fully read
    // therefore cannot be called stale.
    const auto latest = unread ? std::nullopt : context.latestModification();
    std::int64_t ageDays = 0;
    bool active = false;
    if (latest) {
        const double interval = now.secondsSince(*latest);
        // The cast cuts off the fraction, so 2.9 days count as 2. A date in the future gives a
        // negative interval, which is shown as 0 days and, being below the window, counts as
        // recent activity.
        ageDays = std::max<std::int64_t>(static_cast<std::int64_t>(interval / secondsPerDay), 0);
        const auto window = rule ? rule->activeWithinDays() : defaultActivityWindowDays;
        // The window is compared in seconds and not in whole days. With a window of 2 days, 172800
        // seconds or more is old, and one second less is active.
        if (interval >= static_cast<double>(window) * secondsPerDay) {
            const auto age = AgeFormatting::describe(*latest, now);
            draft.add(Kind::modificationAge,
                      container ? localized("evidence.ageContainer",
                                            "Nothing inside has been modified in %@.", {age})
                                : localized("evidence.ageFile", "Last modified %@ ago.", {age}));
            // Evidence of age is recorded from the window onwards, but the explanation mentions it
            // from 30 days, and just where removal is a topic at all.
            if (ageDays >= 30 && removableLevel(safety) && rule)
                draft.lines.push_back(localized("explain.age", "It has not been modified in %@.", {age}));
        } else {
            // Remembered for later: it blocks both the advice to trash an installer and the step
            // down to safe, and it is reported in the result.
            active = true;
            draft.add(
                Kind::activity,
                container
                    ? localized("evidence.activeContainer",
                                "Something inside changed within the last %ld day(s), so it appears to be "
                                "in use.",
                                {window})
                    : localized("evidence.activeFile",
                                "Modified within the last %ld day(s), so it appears to be in use.", {window}),
                0, 0.1);
            if (rule && removableLevel(safety))
                draft.lines.push_back(localized(
                    "explain.active", "It changed recently, so it may be in use right now; quit the app or "
                                      "tool that owns it before removing it."));
        }
    }
    // Given for information with no impact on either score, because access times depend on how the
    // disk is mounted.
    if (context.accessed && !container)
        draft.add(Kind::accessAge,
                  localized("evidence.accessed",
                            "Last opened %@ ago (as far as the file system records it: mounted with relatime "
                            "it notes an opening at most once a day, with noatime never).",
                            {AgeFormatting::describe(*context.accessed, now)}));

    // Contents of folders and packages.
    const bool reproducibleOrManaged = rule && (rule->reproducible() || rule->packageManaged());
    const auto flags = context.flags;
    if (container && flags.contains(NodeFlags::containsCredentials)) {
        // Caches and packages often carry key-like files as test data, so for reproducible or
        // package-managed content they add a little risk but leave the level alone. Anywhere else
        // they call for at least a review.
        if (!reproducibleOrManaged) {
            draft.evidence.push_back(ClassificationResult::sensitiveContents());
            safety = atLeast(safety, SafetyLevel::reviewRequired);
            draft.lines.push_back(localized("explain.sensitive",
                                            "It contains files that look like credentials or keys, "
                                            "so check it before removing anything."));
        } else {
            draft.add(
                Kind::protection,
                localized("evidence.sensitiveFixtures",
                          "Contains files named like keys or certificates. Package managers and caches often "
                          "include these as test fixtures."),
                0, 0.05);
        }
    }
    if (container && flags.contains(NodeFlags::containsSourceControl) &&
        (!rule || rule->id() != gitRepositoryRule)) {
        // A repository inside recreatable data barely matters (0.02), while elsewhere it may hold
        // the one copy of somebody's work (0.25).
        draft.add(Kind::siblingMarker,
                  localized("evidence.sourceControl",
                            "Contains a version-control repository (for example a .git folder)."),
                  0, reproducibleOrManaged ? 0.02 : 0.25);
        // Just the two mildest levels are moved, so this assignment cannot weaken a stricter level
        // set by the rule, the policy or the steps above.
        if ((safety == SafetyLevel::safe || safety == SafetyLevel::lowRisk) && !reproducibleOrManaged) {
            draft.lines.push_back(
                localized("explain.sourceControl",
                          "It contains a source-control repository, which may hold unpublished work."));
            safety = SafetyLevel::reviewRequired;
        }
    }
    if (container && flags.contains(NodeFlags::containsDatabase) && !reproducibleOrManaged)
        draft.add(Kind::siblingMarker,
                  localized("evidence.database", "Contains database files, which often hold app data."), 0,
                  0.1);
    if (flags.contains(NodeFlags::hardLinked) || flags.contains(NodeFlags::hardLinkAlreadyCounted))
        draft.add(Kind::hardLink,
                  localized("evidence.hardLink", "This file has more than one hard link. Removing one "
                                                 "link does not free space while another link remains."));
    if (context.kind == NodeKind::symbolicLink)
        draft.add(Kind::symbolicLink,
                  localized("evidence.symlink",
                            "A symbolic link. Removing it does not remove the item it points to."));

    // Applications.
    bool running = false;
    // Needs an inventory: without one nothing is said about owners, which is different from saying
    // that they are not installed.
    if (rule && inventory && !rule->ownerBundleIdentifiers().empty()) {
        const auto& owners = rule->ownerBundleIdentifiers();
        // The origin is the readable name. Without one, the first owner's identifier is shown,
        // even if another owner is the one found running.
        const auto application = origin ? *origin : owners.front();
        const auto runs = [&](const std::string& owner) { return inventory->isRunning(owner); };
        if (std::any_of(owners.begin(), owners.end(), runs)) {
            draft.add(Kind::runningApplication,
                      localized("evidence.running", "%@ is running right now.", {application}), 0, 0.1);
            draft.lines.push_back(localized("explain.quit", "Quit %@ before removing it.", {application}));
            // Prevents the step down to safe further below, because a running owner may write to
            // the data at any time.
            running = true;
        }
        const auto installed = [&](const std::string& owner) { return inventory->isInstalled(owner); };
        if (std::any_of(owners.begin(), owners.end(), installed))
            draft.add(Kind::installedApplication,
                      localized("evidence.installed", "%@ is installed.", {application}));
        else
            draft.add(
                Kind::installedApplication,
                localized("evidence.notInstalled", "%@ does not appear to be installed.", {application}), 0,
                -0.05);
    }
    // Looks for data left behind by removed apps, in folders named after a bundle identifier.
    // Inherited items are left out because the rule describes their ancestor. An empty list of
    // installed applications is treated as no knowledge, since otherwise every such folder would
    // look orphaned.
    if (inventory && !inherited && !verdict && rule &&
        (rule->id() == "appsupport.sandbox-container" || rule->id() == "appsupport.folder") &&
        KnownOrigins::looksLikeBundleIdentifier(context.name) &&
        !text::lowercased(context.name).starts_with("com.apple.") &&
        !inventory->installedApplicationNames().empty()) {
        // An app that is running but missing from the installed list still counts as an owner.
        if (!inventory->isInstalled(context.name) && !inventory->isRunning(context.name)) {
            draft.add(
                Kind::installedApplication,
                localized("evidence.orphan", "No installed app uses the identifier %@.", {context.name}),
                -0.1, -0.15);
            draft.lines.push_back(
                localized("explain.orphan",
                          "No installed app with this identifier was found, so it may be left over from "
                          "an app you removed. Apps installed outside the standard Applications folders "
                          "are not detected, so check before removing it."));
            // Set outright, not raised, so it replaces the level reached so far. It also keeps an
            // orphaned folder from becoming safe through the stale check below, which starts from
            // lowRisk.
            safety = SafetyLevel::reviewRequired;
            action = RecommendedAction::review;
        } else {
            draft.add(Kind::installedApplication,
                      localized("evidence.ownerInstalled", "The app %@ that owns this data is installed.",
                                {origin ? *origin : context.name}),
                      0.05);
        }
    }

    // Download facts.
    if (context.quarantineAgent && !context.quarantineAgent->empty())
        draft.add(Kind::extendedAttribute,
                  localized("evidence.quarantine",
                            "Downloaded with %@ (from the file's quarantine information).",
                            {*context.quarantineAgent}));
    if (const auto host = firstHost(context.downloadSources))
        draft.add(Kind::extendedAttribute, localized("evidence.whereFrom", "Downloaded from %@.", {*host}));

    // Installers and stale data.
    if (rule && rule->category() == FileCategory::oldInstallers && inventory && !verdict) {
        // The matched name is recorded as evidence whatever the installer's age; the advice below
        // has further conditions.
        if (const auto installed =
                installedApplicationMatchingInstaller(context.name, inventory->installedApplicationNames())) {
            draft.add(
                Kind::installedApplication,
                localized("evidence.installerInstalled", "An app named “%@” is installed.", {*installed}),
                0.05, -0.15);
            // Two weeks without change leave time for an installer that is still needed. The test
            // for active is separate because a rule's window may be longer than 14 days: with a
            // window of 30, an installer aged 20 days is still active. Just the action changes,
            // and the level stays at review.
            if (safety == SafetyLevel::reviewRequired && latest && ageDays >= 14 && !active) {
                draft.lines.push_back(
                    localized("explain.installerInstalled",
                              "An app with a matching name is already installed, so this installer is "
                              "probably no longer needed."));
                action = RecommendedAction::moveToTrash;
            }
        }
    }
    // Raises lowRisk to safe once the rule's waiting time has passed, for example at 45 days with
    // a limit of 30. A rule with owners also needs an inventory, because without one running stays
    // false merely for lack of knowledge. Any policy verdict, or key-like files outside
    // reproducible or managed data, rules it out.
    if (safety == SafetyLevel::lowRisk && rule && rule->safeWhenUnmodifiedForDays() && latest && !running &&
        !active && ageDays >= *rule->safeWhenUnmodifiedForDays() && !verdict &&
        (rule->ownerBundleIdentifiers().empty() || inventory) &&
        (!flags.contains(NodeFlags::containsCredentials) || reproducibleOrManaged)) {
        draft.add(Kind::modificationAge,
                  localized("evidence.stale",
                            "Unchanged for %ld days; this kind of data is considered stale after %ld days.",
                            {ageDays, *rule->safeWhenUnmodifiedForDays()}),
                  0.02, -0.05);
        // The risk score is computed after this line, so it starts from the lower level.
        safety = SafetyLevel::safe;
    }
    // The larger of the two sizes is used because either can exceed the other: a sparse file
    // occupies less than its length, a small file more.
    if (const auto size = std::max(context.allocatedSize, context.logicalSize); size >= largeItemBytes)
        draft.add(Kind::size, localized("evidence.size", "Uses %@.", {formattedByteCount(size)}));

    std::string ruleIdentifier(unknownRuleIdentifier);
    // A rule's identifier wins even if the policy raised the level; the policy is named when no
    // rule matched, and the unknown identifier remains when neither applies.
    if (rule)
        ruleIdentifier = rule->id();
    else if (verdict)
        ruleIdentifier = policyIdentifier(verdict->reason);
    // Both scores read the evidence list, so they are computed after the last entry is added and
    // before the list is moved into the result. The risk also needs the final level.
    const auto confidence = draft.confidence(baseConfidence);
    const auto risk = draft.risk(safety);
    // If no rule names an origin, the program that downloaded the item is given as its origin,
    // when known.
    return ClassificationResult({
        .category = category,
        .categoryPath = std::move(categoryPath),
        .safetyLevel = safety,
        .confidence = confidence,
        .riskScore = risk,
        .explanation = text::joined(draft.lines, " "),
        .evidence = std::move(draft.evidence),
        .recommendedAction = action,
        .origin = origin ? origin : context.quarantineAgent,
        .ruleIdentifier = std::move(ruleIdentifier),
        .isReproducible = rule && rule->reproducible(),
        .providerIdentifier = "heuristic",
        .appearsActivelyUsed = active,
    });
}

} // namespace sorvik
