/*
 * Checks how the loader chooses between the built-in knowledge pack and a signed installed one,
 * and what it reports when a pack is turned down. Tests write files under a temporary fixture,
 * then call loadBundled, load or verifyPackFile with a fixed time. An installed pack has to pass
 * verification and have a higher version than the built-in pack to be used. Load reports a refused
 * pack as failure text or as a rejected version, while verifyPackFile throws a KnowledgePackError.
 */
#include "SorvikKnowledge/KnowledgeLoader.hpp"
#include "SorvikKnowledge/KnowledgePackEnvelope.hpp"
#include "SorvikKnowledge/KnowledgePackError.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikTestSupport/KnowledgeFixtures.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvik {
namespace {

namespace kf = KnowledgeFixtures;
using Error = KnowledgePackError;

// One day after the date given to the packs, so results do not depend on the real clock.
const Date now = kf::fixedDate.adding(86'400);
const std::string rejectedPrefix = "The installed knowledge pack was not used: ";
const std::string rejectedSuffix = " Sorvik is using its built-in knowledge instead.";

// Rebuilds the sentence that load is expected to put in its failures when it refuses an installed
// pack.
std::string rejected(const Error& error) {
    return rejectedPrefix + error.message() + rejectedSuffix;
}

KnowledgeEntry sampleEntry(std::string title = "Pip cache") {
    return kf::entry({.title = std::move(title), .pattern = "~/Library/Caches/pip"});
}

// Two calls with the same version must give equal packs, because tests compare a loaded pack with
// a freshly built one.
KnowledgePack packOfVersion(std::int64_t version, std::vector<KnowledgeEntry> entries = {sampleEntry()}) {
    return kf::pack(std::move(entries), version, "org.example.pack", kf::fixedDate);
}

// Members are initialised in the order they are declared, so fixture must stay ahead of the paths
// and key ahead of trust. Each test gets a new object and so a new key.
struct LoaderFixture : ::testing::Test {
    FixtureBuilder fixture{"knowledge-loader"};
    Ed25519PrivateKey key = Ed25519PrivateKey::generate();
    KnowledgeTrustPolicy trust = kf::trustPolicy(key, "main");
    std::string bundled = fixture.path("resources/SorvikKnowledge/KnowledgePack.json");
    std::string installed = fixture.path("Knowledge/installed-pack.svknowledge");

    void writeBundled(const KnowledgePack& pack) {
        fixture.file("resources/SorvikKnowledge/KnowledgePack.json", pack.encoded());
    }
    void writeInstalled(std::string_view bytes) {
        fixture.file("Knowledge/installed-pack.svknowledge", bytes);
    }
    // Signs with the key and the id "main" that trust was built from, so these packs pass the
    // signature check.
    std::string signedBytes(const KnowledgePack& pack) { return kf::signedPackData(pack, key, "main"); }

    KnowledgeLoadReport load(const std::optional<std::string>& appVersion = "1.0") {
        return KnowledgeLoader::load(installed, trust, appVersion, now, bundled);
    }

    // Turns the expected exception into a value that tests can compare. If verification succeeds,
    // the failure is recorded and an error is returned only because the function needs a result;
    // no caller expects that one. Other exception types pass through and fail the test.
    Error verifyFailure(const std::string& path, const std::optional<std::string>& appVersion = "1.0") {
        try {
            KnowledgeLoader::verifyPackFile(path, trust, appVersion, now);
        } catch (const Error& error) {
            return error;
        }
        ADD_FAILURE() << "verified " << path;
        return Error::noTrustedKeys();
    }
};

TEST_F(LoaderFixture, BuiltInPackAlone) {
    writeBundled(packOfVersion(2));
    const auto report = KnowledgeLoader::loadBundled(now, bundled);
    EXPECT_EQ(report.base.origin(), KnowledgePackOrigin::bundled);
    EXPECT_EQ(report.base.pack(), packOfVersion(2));
    EXPECT_EQ(report.base.entryCount(), 1u);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(report.rejectedInstalledVersion);
    EXPECT_EQ(KnowledgeLoader::load(std::nullopt, trust, "1.0", now, bundled), report);
    // The path is set but nothing has been written there. A missing installed file counts as
    // normal and leaves no failure, just like passing no path.
    EXPECT_EQ(load(), report) << "no installed file";
}

TEST_F(LoaderFixture, BuiltInValidationErrorsDropEntriesAndBecomeFailures) {
    // Combines a fault in the pack itself, the empty title set below, with a fault in one entry,
    // the draft. Both messages are expected, the pack's first.
    auto pack =
        packOfVersion(2, {sampleEntry(),
                          kf::entry({.title = "Draft", .pattern = "~/d", .status = KnowledgeStatus::draft})});
    pack.title = "";
    writeBundled(pack);
    const auto report = KnowledgeLoader::loadBundled(now, bundled);
    EXPECT_EQ(report.failures,
              (std::vector<std::string>{"The pack needs an identifier, a title and a version.",
                                        "Draft entry \u201CDraft\u201D must not be published."}));
    EXPECT_EQ(report.base.entryCount(), 1u);
    // The pack keeps both entries as read; only the base's count of usable entries leaves out the
    // draft.
    EXPECT_EQ(report.base.pack().entries.size(), 2u);
}

TEST_F(LoaderFixture, MissingOrBrokenBuiltInPackGivesTheEmptyBase) {
    const auto missing = KnowledgeLoader::loadBundled(now, bundled);
    EXPECT_EQ(missing.base, KnowledgeBase::empty());
    EXPECT_EQ(missing.failures,
              std::vector<std::string>{
                  "The knowledge pack could not be read: the bundled knowledge pack is missing"});
    // Having no path at all is reported in the same words as a path with no file.
    EXPECT_EQ(KnowledgeLoader::loadBundled(now, std::nullopt).failures, missing.failures);

    fixture.file("resources/SorvikKnowledge/KnowledgePack.json", std::string_view("{\"formatVersion\": 1"));
    const auto malformed = KnowledgeLoader::loadBundled(now, bundled);
    EXPECT_EQ(malformed.base, KnowledgeBase::empty());
    ASSERT_EQ(malformed.failures.size(), 1u);
    // Only the opening is compared, so the detail after the colon can vary.
    EXPECT_TRUE(
        malformed.failures[0].starts_with("The knowledge pack is not in a format Sorvik understands: "));
}

TEST_F(LoaderFixture, NewerInstalledPackIsUsedAndBuiltInFailuresDropped) {
    auto builtIn = packOfVersion(2);
    // Gives the built-in pack a validation failure of its own, to show that it is no longer
    // reported once version 3 replaces version 2.
    builtIn.title = "";
    writeBundled(builtIn);
    writeInstalled(signedBytes(packOfVersion(3)));
    const auto report = load();
    EXPECT_EQ(report.base.origin(), KnowledgePackOrigin::installed);
    EXPECT_EQ(report.base.pack().version, 3);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_FALSE(report.rejectedInstalledVersion);
}

TEST_F(LoaderFixture, InstalledPackNotNewerIsRejectedByVersion) {
    writeBundled(packOfVersion(2));
    // Covers an equal version and an older one: the installed pack must be strictly newer than 2.
    // Neither is an error, so failures stay empty and only the rejected version is recorded.
    for (const std::int64_t version : {2, 1}) {
        writeInstalled(signedBytes(packOfVersion(version)));
        const auto report = load();
        EXPECT_EQ(report.base.origin(), KnowledgePackOrigin::bundled);
        EXPECT_TRUE(report.failures.empty());
        EXPECT_EQ(report.rejectedInstalledVersion, version);
    }
}

TEST_F(LoaderFixture, InstalledPackThatFailsVerificationKeepsTheBuiltInBase) {
    writeBundled(packOfVersion(2));
    const auto other = Ed25519PrivateKey::generate();
    const auto signedBytesText = signedBytes(packOfVersion(3));
    // All packs have version 3, so the version alone would let them in. A file cut in half is
    // reported as not signed. The last two cases use the same foreign key: under the unknown id
    // "other" the key is untrusted, while under "main" the id is known and the signature fails.
    const std::pair<std::string, Error> cases[] = {
        {kf::unsignedPackData(packOfVersion(3)), Error::notSigned()},
        {signedBytesText.substr(0, signedBytesText.size() / 2), Error::notSigned()},
        {kf::signedPackData(packOfVersion(3), other, "other"), Error::untrustedKey("other")},
        {kf::signedPackData(packOfVersion(3), other, "main"), Error::invalidSignature()},
    };
    for (const auto& [bytes, error] : cases) {
        writeInstalled(bytes);
        const auto report = load();
        EXPECT_EQ(report.base.origin(), KnowledgePackOrigin::bundled);
        EXPECT_EQ(report.failures, std::vector{rejected(error)});
        EXPECT_FALSE(report.rejectedInstalledVersion);
    }
    // Spells the whole message out once, because the helper builds its text from error.message()
    // and would follow any change there.
    EXPECT_EQ(
        rejected(Error::notSigned()),
        "The installed knowledge pack was not used: The knowledge pack is not signed. Sorvik only installs "
        "signed packs. Sorvik is using its built-in knowledge instead.");
}

TEST_F(LoaderFixture, BuildWithoutKeysRefusesTheInstalledPack) {
    writeBundled(packOfVersion(2));
    writeInstalled(signedBytes(packOfVersion(3)));
    const auto report =
        KnowledgeLoader::load(installed, KnowledgeTrustPolicy::untrusted(), "1.0", now, bundled);
    EXPECT_EQ(report.failures, std::vector{rejected(Error::noTrustedKeys())});
}

TEST_F(LoaderFixture, MissingBuiltInPackStillLetsAnInstalledPackIn) {
    // Version 1 is enough when there is no built-in pack to beat, and the failure about the
    // missing pack is dropped.
    writeInstalled(signedBytes(packOfVersion(1)));
    const auto report = load();
    EXPECT_EQ(report.base.origin(), KnowledgePackOrigin::installed);
    EXPECT_TRUE(report.failures.empty());
}

TEST_F(LoaderFixture, VerificationOfThePayload) {
    const auto path = fixture.path("offered.svknowledge");
    auto format2 = packOfVersion(3);
    format2.formatVersion = 2;
    auto invalid = packOfVersion(3, {kf::entry({.title = "", .pattern = "~"}), sampleEntry()});
    // Verified 600 days before now. The age gives a warning rather than an error, so the pack is
    // accepted and returned unchanged.
    const auto stale = packOfVersion(
        3, {kf::entry({.title = "Old", .pattern = "~/old", .lastVerifiedAt = now.adding(-600 * 86'400.0)})});
    // These packs are properly signed, so the refusal comes from their content. The application is
    // "1.9" and one pack asks for "1.10": the parts have to be compared as numbers, since plain
    // text order would put 1.10 before 1.9. The invalid entry has no title, so its message names
    // it by its pattern.
    const std::pair<KnowledgePack, Error> cases[] = {
        {format2, Error::unsupportedFormat(2)},
        {kf::pack({sampleEntry()}, 3, "p", kf::fixedDate, "1.10"), Error::requiresNewerApplication("1.10")},
        {invalid, Error::validationFailed({"The pattern \u201C~\u201D matches nothing.",
                                           "Entry \u201C~\u201D needs a title and a purpose summary."})},
    };
    for (const auto& [pack, error] : cases) {
        fixture.file("offered.svknowledge", signedBytes(pack));
        EXPECT_EQ(verifyFailure(path, "1.9"), error) << error.message();
    }
    fixture.file("offered.svknowledge",
                 signedBytes(kf::pack({sampleEntry()}, 3, "p", kf::fixedDate, "1.10")));
    EXPECT_EQ(KnowledgeLoader::verifyPackFile(path, trust, "1.10.1", now).version, 3);
    // Without an application version the minimum cannot be checked, and the pack is let through.
    EXPECT_EQ(KnowledgeLoader::verifyPackFile(path, trust, std::nullopt, now).version, 3);
    fixture.file("offered.svknowledge", signedBytes(stale));
    EXPECT_EQ(KnowledgeLoader::verifyPackFile(path, trust, "1.0", now), stale) << "warnings pass";
}

TEST_F(LoaderFixture, FileOfExactlyTheLimitIsReadAndOneByteMoreIsRefused) {
    auto bytes = signedBytes(packOfVersion(3));
    // Pads with spaces up to the limit, which works only while the signed pack is shorter than
    // that. Blanks after the envelope must not disturb reading or the signature.
    bytes.append(KnowledgePackEnvelope::maximumPackSize - bytes.size(), ' ');
    fixture.file("exact.svknowledge", bytes);
    EXPECT_EQ(KnowledgeLoader::verifyPackFile(fixture.path("exact.svknowledge"), trust, "1.0", now).version,
              3);
    bytes.push_back(' ');
    fixture.file("over.svknowledge", bytes);
    const auto error = verifyFailure(fixture.path("over.svknowledge"));
    // The limit is 8,388,608 bytes, so one byte more is reported as 8,388,609.
    EXPECT_EQ(error, Error::tooLarge(8'388'609));
    EXPECT_EQ(error.message(), "The knowledge pack is too large (8388609 bytes).");
}

TEST_F(LoaderFixture, HugeAndNonRegularFilesAreRefusedWithoutReadingThem) {
    // A sparse file claims 1 TiB (2 to the power of 40 bytes) while taking up hardly any disk
    // space. The error must carry that full size, which can come from the file's metadata without
    // loading it.
    fixture.sparseFile("huge.svknowledge", std::int64_t{1} << 40);
    EXPECT_EQ(verifyFailure(fixture.path("huge.svknowledge")), Error::tooLarge(std::int64_t{1} << 40));

    const auto fifo = fixture.path("fifo.svknowledge");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fixture.directory("folder.svknowledge");
    // A plain open of a FIFO for reading blocks until a writer appears, and /dev/zero never ends,
    // so a loader that simply read them would hang. Only the error case is compared, since the
    // detail may differ by path.
    for (const auto& path : {fifo, fixture.path("folder.svknowledge"), std::string("/dev/zero"),
                             fixture.path("absent.svknowledge")})
        EXPECT_EQ(verifyFailure(path).which(), Error::Case::unreadable) << path;
}

TEST_F(LoaderFixture, InstalledFifoIsReportedNotWaitedFor) {
    writeBundled(packOfVersion(2));
    // mkfifo does not create parent folders, so the folder has to exist first.
    fixture.directory("Knowledge");
    ASSERT_EQ(::mkfifo(installed.c_str(), 0600), 0);
    // No process writes to the FIFO, so a blocking open would stop this test here for good.
    const auto report = load();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(report.failures[0].starts_with(rejectedPrefix + "The knowledge pack could not be read: "));
}

} // namespace
} // namespace sorvik
