// How the built-in rules judge the places of the sample home, given the facts a scan would read
// from the disk for each of them.
#include "SorvikClassification/MarkerAccumulator.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"
#include "SorvikTestSupport/SampleHome.hpp"
#include "SorvikTestSupport/SampleHomeVerdict.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace sorvik {
namespace {

namespace fs = std::filesystem;
using Path = SampleHome::Path;

struct stat lstatOf(const fs::path& item) {
    struct stat status {};
    EXPECT_EQ(::lstat(item.c_str(), &status), 0) << item;
    return status;
}

Date dateOf(const struct timespec& time) {
    return Date::fromUnixSeconds(static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9);
}

// The markers of a folder's direct children, as its listing sums them up.
MarkerAccumulator markersIn(const fs::path& folder) {
    MarkerAccumulator markers;
    for (const auto& entry : fs::directory_iterator(folder))
        markers.observe(entry.path().filename().string(), entry.is_directory() && !entry.is_symlink());
    return markers;
}

// The verdict a scan of the home gives the item at `relative`: every folder on the way down is
// classified from its own facts and hands on what its rule covers, and the item is judged with the
// facts of its subtree (sizes, count, newest date, markers), the way a finished scan shows it.
class ScanPath {
public:
    ScanPath(const ClassificationEngine& engine, fs::path home, Date now)
        : engine_(engine), home_(std::move(home)), now_(now) {}

    ClassificationResult verdict(const fs::path& relative, NodeKind kind,
                                 const ApplicationInventory* inventory) const {
        auto location = engine_.location(home_.string());
        auto context = facts(home_, location, NodeKind::directory);
        auto compact = engine_.compactClassification(context, nullptr, now_);
        auto inherited = ClassificationEngine::inheritableClassification(compact, std::nullopt);
        auto from = coversContents(compact) ? std::optional(location.path) : std::nullopt;
        auto item = home_;
        for (auto name = relative.begin(); name != relative.end(); ++name) {
            const auto last = std::next(name) == relative.end();
            item /= *name;
            location = location.appending(name->string(), engine_.homeComponents());
            context = facts(item, location, last ? kind : NodeKind::directory);
            context.inherited = inherited;
            context.inheritedFromPath = from;
            compact = engine_.compactClassification(context, nullptr, now_);
            if (last)
                break;
            inherited = ClassificationEngine::inheritableClassification(compact, inherited);
            if (coversContents(compact))
                from = location.path;
        }
        return engine_.classify(context, compact, inventory, now_);
    }

private:
    static bool coversContents(CompactClassification compact) {
        return compact.traits.contains(ClassificationTraits::coversContents);
    }

    static ClassificationContext facts(const fs::path& item, const ClassificationLocation& location,
                                       NodeKind kind) {
        const auto status = lstatOf(item);
        NodeFlags flags;
        if (isContainer(kind))
            flags.insert(NodeFlags::directory);
        if (kind == NodeKind::package)
            flags.insert(NodeFlags::package);
        if (kind == NodeKind::symbolicLink)
            flags.insert(NodeFlags::symbolicLink);
        if (item.filename().string().starts_with('.'))
            flags.insert(NodeFlags::hidden);
        if (kind == NodeKind::file && status.st_nlink > 1)
            flags.insert(NodeFlags::hardLinked);
        ClassificationContext context(location, item.filename().string(), kind, flags);
        context.modified = dateOf(status.st_mtim);
        context.accessed = dateOf(status.st_atim);
        context.parentMarkers = markersIn(item.parent_path()).markers;
        if (!isContainer(kind)) {
            context.logicalSize = status.st_size;
            context.allocatedSize = status.st_blocks * 512;
            return context;
        }
        context.ownMarkers = markersIn(item).markers;
        context.flags.insert(context.ownMarkers->propagatingFlags());
        for (const auto& entry : fs::recursive_directory_iterator(item)) {
            const auto inner = lstatOf(entry.path());
            if (S_ISDIR(inner.st_mode)) {
                context.flags.insert(markersIn(entry.path()).markers.propagatingFlags());
                continue;
            }
            context.logicalSize += inner.st_size;
            context.allocatedSize += inner.st_blocks * 512;
            ++context.fileCount;
            const auto modified = dateOf(inner.st_mtim);
            if (!context.newestModified || *context.newestModified < modified)
                context.newestModified = modified;
        }
        return context;
    }

    const ClassificationEngine& engine_;
    fs::path home_;
    Date now_;
};

class SampleHomeClassification : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixture_ = std::make_unique<FixtureBuilder>("SampleHomeClassification");
        sample_ = SampleHome::build(*fixture_, now_);
        engine_ = classificationEngineForFixture(sample_->home().string());
    }
    static void TearDownTestSuite() {
        engine_.reset();
        sample_.reset();
        fixture_.reset();
    }

    static ClassificationResult verdict(std::string_view relative, NodeKind kind,
                                        const ApplicationInventory* inventory = &inventory_) {
        return ScanPath(*engine_, sample_->home(), now_).verdict(relative, kind, inventory);
    }

    static inline std::unique_ptr<FixtureBuilder> fixture_;
    static inline std::optional<SampleHome> sample_;
    static inline std::optional<ClassificationEngine> engine_;
    static inline const Date now_ = Date::now();
    static inline const FakeApplicationInventory inventory_ = SampleHomeVerdict::inventory();
};

TEST_F(SampleHomeClassification, EachPlaceGetsTheVerdictOfItsBuiltInRule) {
    for (const auto& c : SampleHomeVerdict::all()) {
        const auto result = verdict(c.path, c.kind);
        EXPECT_EQ(result.ruleIdentifier(), c.rule) << c.path;
        EXPECT_EQ(result.category(), c.category) << c.path;
        EXPECT_EQ(result.safetyLevel(), c.safety) << c.path;
    }
}

bool hasEvidence(const ClassificationResult& result, Evidence::Kind kind) {
    return std::any_of(result.evidence().begin(), result.evidence().end(),
                       [&](const Evidence& evidence) { return evidence.kind == kind; });
}

TEST_F(SampleHomeClassification, ARunningBrowserKeepsItsCacheFromBeingSafe) {
    const FakeApplicationInventory browsing(
        std::map<std::string, std::string>{{"com.apple.Safari", "Safari"}}, {"COM.APPLE.SAFARI"});
    const auto running = verdict(Path::safariCache, NodeKind::directory, &browsing);
    EXPECT_TRUE(hasEvidence(running, Evidence::Kind::runningApplication));
    EXPECT_NE(running.safetyLevel(), SafetyLevel::safe);

    const auto idle = verdict(Path::safariCache, NodeKind::directory);
    EXPECT_FALSE(hasEvidence(idle, Evidence::Kind::runningApplication));
    EXPECT_EQ(idle.safetyLevel(), SafetyLevel::safe);
}

} // namespace
} // namespace sorvik
