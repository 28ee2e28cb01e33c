/*
 * Checks two classification providers that refuse to classify, and the description one of them
 * would give a remote service. A helper turns the exception thrown by classify into a value, so
 * table rows can compare errors directly. The refusal tests also fix which reason is reported
 * first when several apply. The payload test calls previewPayload on its own, with sizes on both
 * sides of the bucket limits and paths inside and outside the home folder.
 */
#include "EngineFixtures.hpp"
#include "SorvikClassification/ClassificationProviderError.hpp"
#include "SorvikClassification/LocalMLClassificationProvider.hpp"
#include "SorvikClassification/RemoteLLMClassificationProvider.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace sorvik {
namespace {

using namespace testing;
using Error = ClassificationProviderError;

// The error a provider's classification fails with.
std::optional<Error> failure(const ClassificationProvider& provider, const ClassificationContext& context) {
    // The result is discarded because the throw is what counts. Another exception type escapes and
    // fails the test, while a normal return gives nullopt, which equals no expected error.
    try {
        (void)provider.classify(context, {});
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

// Owns an empty file on disk: the constructor creates it and the destructor removes it, so the
// path names an existing file only while the object lives.
class TemporaryModel {
public:
    TemporaryModel() {
        // mkstemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/sorvik-model-XXXXXX";
        const int fd = ::mkstemp(pattern);
        EXPECT_GE(fd, 0);
        ::close(fd);
        path_ = pattern;
    }
    ~TemporaryModel() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(LocalMLClassificationProvider, AlwaysFails) {
    const ClassificationEngine engine(engineHome, RuleCatalog({}));
    const auto context = contextAt(engine, "/Users/ann/file.txt", NodeKind::file);
    const TemporaryModel model;
    const auto notImplemented =
        Error::unavailable("On-device model inference is not available in this version.");
    const auto noModel =
        Error::unavailable("No on-device model is installed. Sorvik uses its built-in rules instead.");
    // Being switched off outranks the state of the model, so the first two rows expect the same
    // error. Once enabled, an existing file, even an empty one, gives a different message from a
    // missing file or no location.
    const struct {
        const char* label;
        bool enabled;
        std::optional<std::string> modelURL;
        Error expected;
    } table[]{
        {"off, even with a model", false, model.path(), Error::disabled()},
        {"off without a model", false, std::nullopt, Error::disabled()},
        {"on with a model file", true, model.path(), notImplemented},
        {"on with a missing model file", true, model.path() + ".missing", noModel},
        {"on without a location", true, std::nullopt, noModel},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        const LocalMLClassificationProvider provider(row.enabled, row.modelURL);
        EXPECT_EQ(provider.identifier(), "local-ml");
        EXPECT_EQ(failure(provider, context), row.expected);
    }
}

TEST(RemoteLLMClassificationProvider, AlwaysFailsAndSendsNothing) {
    const ClassificationEngine engine(engineHome, RuleCatalog({}));
    const auto context = contextAt(engine, "/Users/ann/file.txt", NodeKind::file);
    // Consent does not switch the provider on, and missing consent is reported ahead of the
    // general unavailable message.
    const struct {
        const char* label;
        bool enabled;
        std::optional<Date> consent;
        Error expected;
    } table[]{
        {"off", false, Date{100}, Error::disabled()},
        {"on without consent", true, std::nullopt, Error::consentRequired()},
        {"on with consent", true, Date{100},
         Error::unavailable("Remote classification is not available in this version. No data was sent.")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        IntelligenceSettings settings;
        settings.remoteProviderEnabled = row.enabled;
        settings.remoteConsentGrantedAt = row.consent;
        const RemoteLLMClassificationProvider provider(settings, std::string(engineHome));
        EXPECT_EQ(provider.identifier(), "remote-llm");
        EXPECT_EQ(failure(provider, context), row.expected);
    }
}

TEST(RemoteLLMClassificationProvider, PreviewPayload) {
    const ClassificationEngine engine(engineHome, RuleCatalog({}));
    // Sizes sit on both sides of each limit: 1048575 bytes is still <1 MB and 1048576 starts the
    // next bucket. Redaction writes the home folder as ~, keeps two components and counts the
    // rest, so /Users/ann/Documents/Work/Report.PDF becomes ~/Documents/Work/…(+1). A path with no
    // more than two components keeps them, and with redaction off the full path appears.
    // Extensions are lower-cased.
    const struct {
        const char* path;
        NodeKind kind;
        std::int64_t allocated;
        bool redact;
        std::map<std::string, std::string> expected;
    } table[]{
        {"/Users/ann/Documents/Work/Report.PDF",
         NodeKind::file,
         1048575,
         true,
         {{"kind", "file"},
          {"extension", "pdf"},
          {"sizeBucket", "<1 MB"},
          {"location", "~/Documents/Work/…(+1)"}}},
        {"/Users/ann/Documents/Work/Report.PDF",
         NodeKind::file,
         1048576,
         false,
         {{"kind", "file"},
          {"extension", "pdf"},
          {"sizeBucket", "1\u2013100 MB"},
          {"location", "/Users/ann/Documents/Work/Report.PDF"}}},
        {"/Users/ann/Library/Caches",
         NodeKind::directory,
         104857599,
         true,
         {{"kind", "directory"},
          {"extension", ""},
          {"sizeBucket", "1\u2013100 MB"},
          {"location", "~/Library/Caches"}}},
        {"/Applications/Tool.app",
         NodeKind::package,
         104857600,
         true,
         {{"kind", "package"},
          {"extension", "app"},
          {"sizeBucket", "100 MB\u20131 GB"},
          {"location", "/Applications/Tool.app"}}},
        {"/Users/ann/Movies/film.mov",
         NodeKind::symbolicLink,
         1073741823,
         true,
         {{"kind", "symbolicLink"},
          {"extension", "mov"},
          {"sizeBucket", "100 MB\u20131 GB"},
          {"location", "~/Movies/film.mov"}}},
        {"/Volumes/Disk/big.img",
         NodeKind::file,
         1073741824,
         true,
         {{"kind", "file"},
          {"extension", "img"},
          {"sizeBucket", ">1 GB"},
          {"location", "/Volumes/Disk/…(+1)"}}},
        {"/Users/ann",
         NodeKind::smallItems,
         0,
         true,
         {{"kind", "smallItems"}, {"extension", ""}, {"sizeBucket", "<1 MB"}, {"location", "~"}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        IntelligenceSettings settings;
        settings.redactPathsForRemote = row.redact;
        const RemoteLLMClassificationProvider provider(settings, std::string(engineHome));
        auto context = contextAt(engine, row.path, row.kind);
        context.allocatedSize = row.allocated;
        // One tebibyte belongs in >1 GB, so a bucket taken from this field would break the rows
        // that expect a smaller one.
        context.logicalSize = 1LL << 40; // the bucket follows the allocated size only
        // The expected maps hold four keys and are compared whole, so a modification date added to
        // the payload would fail here.
        context.modified = now;
        EXPECT_EQ(provider.previewPayload(context), row.expected);
    }
}

} // namespace
} // namespace sorvik
