// The knowledge pack shipped with the program: it is found among the resources, reads, and passes
// validation without a single issue.
#include "SorvikKnowledge/KnowledgeBaseClassificationProvider.hpp"
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikKnowledge/KnowledgePackValidator.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

TEST(BuiltInKnowledgePackTests, IsFoundAmongTheResourcesAndValidatesClean) {
    const auto path = KnowledgeLoader::bundledPackPath();
    // Stops the test here, as the next line dereferences the path.
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->ends_with("/resources/SorvikKnowledge/KnowledgePack.json"));
    const auto pack = KnowledgePack::decoded(KnowledgeLoader::bundledPackData());
    EXPECT_FALSE(pack.entries.empty());
    EXPECT_EQ(pack.formatVersion, KnowledgePack::currentFormatVersion);
    // The time handed to the validator comes from the pack's own creation date, not from the
    // clock, so the outcome does not change with the day the test runs. Each issue becomes a
    // failure of its own, so one run lists them all.
    for (const auto& issue : KnowledgePackValidator::validate(pack, pack.createdAt.adding(86'400)))
        ADD_FAILURE() << issue.id();
}

TEST(BuiltInKnowledgePackTests, LoadsEveryEntryToday) {
    // Staleness warnings are expected once entries pass their re-check date; errors never.
    const auto report = KnowledgeLoader::loadBundled(Date::now());
    // Comparing with an empty list, rather than asking whether it is empty, makes a failing run
    // print the messages.
    EXPECT_EQ(report.failures, std::vector<std::string>{});
    EXPECT_EQ(report.base.origin(), KnowledgePackOrigin::bundled);
    // The base must count as many entries as the pack it carries, so an entry dropped between the
    // two shows up here.
    EXPECT_EQ(report.base.entryCount(), report.base.pack().entries.size());
}

TEST(BuiltInKnowledgePackTests, EntriesApplyOnEverySystemVersion) {
    // The temporary pack lives until the loop ends because the range is a data member of it.
    // Fetching the entries through a function that returns a reference would, before C++23, leave
    // the loop reading a destroyed pack.
    for (const auto& entry : KnowledgePack::decoded(KnowledgeLoader::bundledPackData()).entries)
        EXPECT_TRUE(entry.macOSVersions().empty()) << entry.title();
}

// Places of a Linux home folder: the entry that speaks first, its safety, and that the entries
// matching the place agree with each other.
TEST(BuiltInKnowledgePackTests, DescribesCommonPlacesOfALinuxHomeWithoutDisagreeing) {
    // The title and level belong to the primary entry itself: the level is the entry's effective
    // maximum, not the verdict on a scanned item.
    struct Case {
        const char* path;
        const char* title;
        SafetyLevel level;
    };
    // Several rows pair a specific place with a general one to pin which entry speaks first. The
    // thumbnails folder must give "Thumbnail cache", while some-app beside it falls back to "XDG
    // cache folders". Likewise an app's folder under .var/app is highRisk, but cache/x inside it
    // is lowRisk. A new entry in the pack that takes over one of these places changes the title
    // found here.
    const Case cases[] = {
        {"/home/me/.cache/thumbnails/large", "Thumbnail cache", SafetyLevel::lowRisk},
        {"/home/me/.cache/fontconfig", "Fontconfig cache", SafetyLevel::lowRisk},
        {"/home/me/.cache/pip/http", "pip download cache (XDG)", SafetyLevel::lowRisk},
        {"/home/me/.cache/go-build", "Go build cache (XDG)", SafetyLevel::lowRisk},
        {"/home/me/.cache/ccache", "ccache compiler cache", SafetyLevel::lowRisk},
        {"/home/me/.cache/some-app", "XDG cache folders", SafetyLevel::lowRisk},
        {"/home/me/.local/share/Trash/files/report.pdf", "Trashed files", SafetyLevel::reviewRequired},
        {"/home/me/.local/share/Trash", "Trash of the home folder", SafetyLevel::reviewRequired},
        {"/home/me/.local/share/Trash/info", "Trash records", SafetyLevel::highRisk},
        {"/home/me/.local/share/flatpak", "Flatpak per-user installation", SafetyLevel::reviewRequired},
        {"/home/me/.local/share/pnpm/store", "pnpm store (XDG)", SafetyLevel::lowRisk},
        {"/home/me/.local/share/some-app", "XDG data folders", SafetyLevel::highRisk},
        {"/home/me/.var/app/org.example.App", "Flatpak app data", SafetyLevel::highRisk},
        {"/home/me/.var/app/org.example.App/cache/x", "Flatpak app cache", SafetyLevel::lowRisk},
        {"/home/me/.config/some-app", "XDG configuration folders", SafetyLevel::highRisk},
        {"/home/me/.config/google-chrome/Default", "Google Chrome profiles", SafetyLevel::highRisk},
        {"/home/me/.config/google-chrome/Profile 2", "Google Chrome profiles", SafetyLevel::highRisk},
        {"/home/me/.config/chromium/Profile 1", "Chromium profiles", SafetyLevel::highRisk},
        {"/home/me/.mozilla/firefox/x.default-release", "Firefox profiles", SafetyLevel::highRisk},
        {"/home/me/.thunderbird/x.default-release", "Thunderbird profiles", SafetyLevel::highRisk},
        {"/home/me/.npm/_cacache", "npm cache", SafetyLevel::lowRisk},
        {"/home/me/.cargo/registry/cache", "Cargo registry cache", SafetyLevel::lowRisk},
        {"/home/me/go/pkg/mod/cache", "Go module cache", SafetyLevel::lowRisk},
        {"/home/me/.m2/repository", "Maven local repository", SafetyLevel::reviewRequired},
        {"/home/me/.gradle/wrapper/dists", "Gradle wrapper distributions", SafetyLevel::lowRisk},
        {"/home/me/.cargo/bin", "Cargo installed binaries", SafetyLevel::reviewRequired},
        {"/home/me/.local/bin", "User executables", SafetyLevel::highRisk},
        {"/home/me/.rustup/toolchains/stable", "rustup toolchains", SafetyLevel::reviewRequired},
        {"/home/me/.ssh", "SSH keys and settings", SafetyLevel::protected_},
        {"/home/me/src/tool/pkg/__pycache__", "Python bytecode cache", SafetyLevel::lowRisk},
        {"/home/me/src/tool/__pycache__/a.cpython-312.pyc", "Python bytecode cache", SafetyLevel::lowRisk},
        {"/home/me/.cache/JetBrains/IntelliJIdea2024.1", "JetBrains IDE caches (Linux)",
         SafetyLevel::reviewRequired},
        {"/home/me/.cache/mesa_shader_cache", "Mesa shader cache", SafetyLevel::lowRisk},
        {"/home/me/.cache/pypoetry/virtualenvs", "Poetry cache (Linux)", SafetyLevel::reviewRequired},
        {"/home/me/.android/avd/Pixel.avd", "Android virtual devices", SafetyLevel::reviewRequired},
    };
    const auto report = KnowledgeLoader::loadBundled(Date::now());
    // Feedback and account names are left empty and the version is fixed, so neither a user's
    // earlier choices nor the machine running the test sways the result.
    const KnowledgeBaseClassificationProvider provider(report.base, FeedbackSnapshot(), "/home/me",
                                                       AccountNames{}, "12.0.0");
    // The components of the same home that the provider gets as "/home/me"; the two must be
    // changed together, along with the paths in the table.
    const std::vector<std::string> home{"home", "me"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each place is presented as a directory, even report.pdf and the .pyc file, so these rows
        // say nothing about how an item's kind affects matching.
        const ClassificationContext context(ClassificationLocation(c.path, home), std::nullopt,
                                            NodeKind::directory, NodeFlags::directory);
        const auto assessment = provider.assess(context, nullptr, nullptr, Date::now());
        // Guards the dereferences below. A failed ASSERT leaves the whole test function, so the
        // rows after the first unmatched path are not tried.
        ASSERT_TRUE(assessment);
        const auto& primary = assessment->primaryMatch()->entry;
        EXPECT_EQ(primary.title(), c.title);
        EXPECT_EQ(primary.effectiveMaximumSafetyLevel(), c.level);
        EXPECT_EQ(assessment->conflicts, std::vector<KnowledgeAssessment::Conflict>{});
        EXPECT_FALSE(assessment->isCommunityOnly);
    }
}

// A rule that calls a place removable: the pack keeps its mixed places at review, and the browser
// and mail profile entries stop at the profile so that the caches inside and beside the profiles
// stay as the rules judge them.
TEST(BuiltInKnowledgePackTests, TightensMixedPlacesAndLeavesProfileCachesAlone) {
    // Here the level is the outcome of refining a lowRisk result, unlike the table above, which
    // holds the level of the entry.
    struct Case {
        const char* path;
        SafetyLevel refined;
    };
    // The rows come in contrasts. The Maven repository goes in as lowRisk and must come out as
    // reviewRequired, whereas huggingface/hub must stay lowRisk. For browsers the border runs at
    // the profile: Default becomes highRisk, but Default/Cache inside it and ShaderCache beside it
    // stay lowRisk. An entry widened to cover everything below a profile would break the cache
    // rows.
    const Case cases[] = {
        {"/home/me/.cache/JetBrains", SafetyLevel::reviewRequired},
        {"/home/me/.cache/JetBrains/IntelliJIdea2024.1/LocalHistory", SafetyLevel::reviewRequired},
        {"/home/me/.m2/repository", SafetyLevel::reviewRequired},
        {"/home/me/.cache/pypoetry/virtualenvs", SafetyLevel::reviewRequired},
        {"/home/me/Library/Caches/JetBrains", SafetyLevel::reviewRequired},
        {"/home/me/.cache/huggingface/hub", SafetyLevel::lowRisk},
        {"/home/me/.config/google-chrome/Default/Cache", SafetyLevel::lowRisk},
        {"/home/me/.config/google-chrome/Profile 2/Code Cache/js", SafetyLevel::lowRisk},
        {"/home/me/.config/chromium/Default/GPUCache", SafetyLevel::lowRisk},
        {"/home/me/.config/google-chrome/Default", SafetyLevel::highRisk},
        {"/home/me/.config/google-chrome/Profile 3", SafetyLevel::highRisk},
        {"/home/me/.config/google-chrome/ShaderCache", SafetyLevel::lowRisk},
        {"/home/me/.config/chromium/GrShaderCache", SafetyLevel::lowRisk},
        {"/home/me/.mozilla/firefox/x.default-release", SafetyLevel::highRisk},
        {"/home/me/.mozilla/firefox/x.default-release/startupCache", SafetyLevel::lowRisk},
        {"/home/me/.thunderbird/x.default-release/cache2", SafetyLevel::lowRisk},
    };
    const auto report = KnowledgeLoader::loadBundled(Date::now());
    const KnowledgeBaseClassificationProvider provider(report.base, FeedbackSnapshot(), "/home/me",
                                                       AccountNames{}, "12.0.0");
    const std::vector<std::string> home{"home", "me"};
    // The shared starting point of all rows, as a rule would give it for a cache. Since it is
    // lowRisk, a row expecting a higher level proves that the pack raised it, and a row expecting
    // lowRisk proves that the pack left the level alone. The designated initialisers must follow
    // the order in which the members are declared, or the code does not compile.
    const ClassificationResult removable({.category = FileCategory::caches,
                                          .safetyLevel = SafetyLevel::lowRisk,
                                          .confidence = 0.8,
                                          .riskScore = 0.1,
                                          .explanation = "A cache.",
                                          .ruleIdentifier = "cache.test"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ClassificationContext context(ClassificationLocation(c.path, home), std::nullopt,
                                            NodeKind::directory, NodeFlags::directory);
        // The starting result is const and the refined one is returned separately, so no row
        // builds on the outcome of the row before. Only the safety level is compared; the
        // confidence, risk score and explanation are not checked.
        EXPECT_EQ(provider.refine(removable, context, nullptr, Date::now()).safetyLevel(), c.refined);
    }
}

} // namespace
} // namespace sorvik
