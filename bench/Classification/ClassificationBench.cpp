// Classifies every entry of a generated home-like tree of 1,000,000 entries on disk the way a scan
// does (the folder's markers, its child scope and inherited verdict, then one compact
// classification per entry) and, in the same walk, times one statx per entry. The bar: compact
// classification costs at most a tenth of the statx time per entry. The tree is generated once under
// /tmp/sorvik-bench-home and reused.
#include "SorvikClassification/ClassificationEngine.hpp"
#include "SorvikClassification/MarkerAccumulator.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// Counts heap allocations through replaced global operators, writes a pseudo-random tree until one
// shared counter reaches the target, and walks that tree with a stack of pending folders. For a
// popped folder the walk lists and stats the entries, gathers markers, settles the folder's own
// verdict, derives what is handed down, classifies the entries and pushes the subfolders with that
// state. The order matters, since the later steps use the results of the earlier ones. Times are
// summed in Totals, and main reports the best of three passes after one discarded pass.
std::atomic<std::uint64_t> allocations{0};

} // namespace

// Relaxed order is enough because the counter only tallies calls and guards no other data. The
// memory comes from malloc, so both delete forms below have to release it with free.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhaustion and throw, so an empty
    // request asks for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Out of line, so that the compiler never sees free() meet a pointer from operator new.
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

// The sized form is replaced as well, so that a delete which passes the size also ends in free.
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using namespace sorvik;
using Clock = std::chrono::steady_clock;

// Both the stop for generation and the number expected in the completion marker: changing it makes
// the next run build the tree again.
constexpr std::size_t entryTarget = 1'000'000;
const std::string treeRoot = "/tmp/sorvik-bench-home";
// Lies beside the tree, not inside it, so the walk doesn't meet it as an entry. It is built from
// treeRoot and must stay below it, because globals of one file are initialised in order.
const std::string completeMarker = treeRoot + ".complete";

// ---- Generating the tree ---------------------------------------------------------------------

// Entries are made on disk as they are named, until the target is reached.
class TreeWriter {
public:
    // Entries really created. A name that already exists adds nothing, and the root itself isn't
    // counted, just as the walk doesn't count it.
    std::size_t count = 0;

    bool full() const { return count >= entryTarget; }

    // Creates the folder and returns its path; past the target the path is returned unmade, and
    // nothing is ever made inside it.
    std::string folder(const std::string& parent, const std::string& name) {
        const auto path = parent + "/" + name;
        // mkdir fails on a folder that already exists; it is then not counted again, but its path
        // is still returned. This lets two calls share a prefix, as target/debug in rustProject,
        // which adds two entries the first time and none the second.
        if (!full() && ::mkdir(path.c_str(), 0755) == 0)
            ++count;
        return path;
    }

    // Makes a chain of nested folders, each inside the one before, and returns the innermost path.
    std::string path(std::string from, std::initializer_list<const char*> names) {
        for (const auto* name : names)
            from = folder(from, name);
        return from;
    }

    // An empty or sparse file, last modified some days ago.
    void file(const std::string& parent, const std::string& name, off_t size = 0) {
        if (full())
            return;
        const auto path = parent + "/" + name;
        // O_EXCL refuses a name already taken, so a repeated random name leaves the first file
        // alone and isn't counted twice.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        // Growing the file this way sets its length without writing data, so a clip of 600 MiB
        // takes next to no disk space.
        if (size > 0 && ::ftruncate(fd, size) != 0)
            std::perror("ftruncate");
        // Between 0 and 34,559,999 seconds, just under 400 days.
        const double age = static_cast<double>(next() % (400 * 86400));
        // UTIME_OMIT leaves the access time as it is; only the modification time moves into the
        // past.
        const timespec times[2]{{0, UTIME_OMIT}, {static_cast<time_t>(::time(nullptr) - age), 0}};
        ::futimens(fd, times);
        ::close(fd);
        ++count;
    }

    // Makes at most n files: a name drawn twice or a full tree leaves fewer. The extension is
    // drawn evenly from the list, which must not be empty because its size is the divisor.
    void files(const std::string& folder, int n, std::initializer_list<const char*> extensions) {
        const std::vector<const char*> choices(extensions);
        for (int i = 0; i < n && !full(); ++i)
            file(folder, hex(8) + choices[next() % choices.size()]);
    }

    // A linear congruential step modulo 2^64. The top 31 bits are returned, from 0 to
    // 2,147,483,647, because the low bits of such a generator repeat after short periods.
    std::uint32_t next() {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(seed >> 33);
    }

    std::string hex(int digits) {
        static constexpr char letters[] = "0123456789abcdef";
        std::string out;
        for (int i = 0; i < digits; ++i)
            out += letters[next() % 16];
        return out;
    }

private:
    // The fixed start gives the same sequence of draws for each new writer.
    std::uint64_t seed = 42;
};

// Makes 76,436 entries if no random name repeats. The outer loops also test full(), so they stop
// early instead of running on without creating anything.
void library(TreeWriter& tree, const std::string& home) {
    const auto lib = tree.folder(home, "Library");
    const auto caches = tree.folder(lib, "Caches");
    for (const char* name :
         {"com.apple.Safari", "com.google.Chrome", "Homebrew", "pip", "com.spotify.client"})
        tree.files(tree.folder(caches, name), 400, {"", ".db", ".cache"});
    // 300 apps share 40 vendor numbers: apps 5 and 45 both get com.vendor5, and the app number at
    // the end keeps the folder names apart.
    for (int app = 0; app < 300 && !tree.full(); ++app) {
        const auto folder =
            tree.folder(caches, "com.vendor" + std::to_string(app % 40) + ".app" + std::to_string(app));
        // Two draws of two hex digits can agree; the second batch of 30 files then lands in the
        // folder of the first.
        for (int sub = 0; sub < 3; ++sub)
            tree.files(tree.folder(folder, tree.hex(2)), 30, {"", ".data"});
    }
    const auto support = tree.folder(lib, "Application Support");
    for (int app = 0; app < 150 && !tree.full(); ++app) {
        const auto folder = tree.folder(support, "App " + std::to_string(app));
        tree.files(folder, 20, {".plist", ".sqlite", ".json"});
        for (const char* cache : {"Cache", "Code Cache", "GPUCache"})
            tree.files(tree.folder(folder, cache), 40, {"", "_0", "_s"});
    }
    const auto containers = tree.folder(lib, "Containers");
    for (int app = 0; app < 120 && !tree.full(); ++app) {
        const auto data =
            tree.path(tree.folder(containers, "com.example.app" + std::to_string(app)), {"Data"});
        tree.files(tree.path(data, {"Library", "Caches"}), 40, {"", ".db"});
        tree.files(tree.folder(data, "tmp"), 15, {".tmp"});
        tree.files(tree.folder(data, "Documents"), 15, {".pdf", ".txt"});
    }
    const auto logs = tree.folder(lib, "Logs");
    for (int app = 0; app < 30 && !tree.full(); ++app)
        tree.files(tree.folder(logs, "Tool" + std::to_string(app)), 30, {".log", ".log.1", ".gz"});
    tree.files(tree.folder(lib, "Preferences"), 400, {".plist"});
    const auto mail = tree.path(lib, {"Mail", "V10"});
    // The pointer from hex(8).c_str() stays valid because the temporary string lives until the
    // whole statement ends, after path() has used it.
    for (int box = 0; box < 20 && !tree.full(); ++box)
        tree.files(tree.path(mail, {tree.hex(8).c_str(), "Messages"}), 300, {".emlx"});
    const auto derived = tree.path(lib, {"Developer", "Xcode", "DerivedData"});
    for (int project = 0; project < 10 && !tree.full(); ++project) {
        const auto build = tree.path(
            tree.folder(derived, "Project" + std::to_string(project) + "-" + "abcdefghijklmnopqrstuvwxyzab"),
            {"Build", "Intermediates.noindex"});
        for (int target = 0; target < 10 && !tree.full(); ++target)
            tree.files(tree.folder(build, "Target" + std::to_string(target) + ".build"), 80,
                       {".o", ".d", ".dia"});
    }
}

void userFolders(TreeWriter& tree, const std::string& home) {
    const auto documents = tree.folder(home, "Documents");
    for (int folder = 0; folder < 30 && !tree.full(); ++folder)
        tree.files(tree.folder(documents, "Folder " + std::to_string(folder)), 80,
                   {".pdf", ".docx", ".txt", ".key"});
    const auto downloads = tree.folder(home, "Downloads");
    // 150 << 20 is 157,286,400 bytes, 150 MiB, as a sparse file.
    for (int i = 0; i < 40 && !tree.full(); ++i)
        tree.file(downloads, "Installer-" + tree.hex(4) + ".dmg", 150 << 20);
    tree.files(downloads, 300, {".zip", ".pdf", ".jpg", ".pkg", ".crdownload"});
    const auto originals = tree.path(home, {"Pictures", "Photos Library.photoslibrary", "originals"});
    // The bucket number after the one random digit keeps the 16 names distinct.
    for (int bucket = 0; bucket < 16 && !tree.full(); ++bucket)
        tree.files(tree.folder(originals, tree.hex(1) + std::to_string(bucket)), 400,
                   {".heic", ".jpg", ".mov"});
    const auto movies = tree.folder(home, "Movies");
    for (int i = 0; i < 10 && !tree.full(); ++i)
        tree.file(movies, "Clip " + std::to_string(i) + ".mov", off_t{600} << 20);
    tree.files(tree.folder(home, "Music"), 200, {".mp3", ".m4a"});
    const auto ssh = tree.folder(home, ".ssh");
    for (const char* name : {"id_rsa", "id_rsa.pub", "known_hosts", "config"})
        tree.file(ssh, name);
    tree.files(tree.folder(home, ".Trash"), 100, {".txt", ".zip"});
    const auto pip = tree.path(home, {".cache", "pip", "http"});
    // The outer name is drawn inside the inner loop, so one value of a can spread over up to 16
    // outer folders, such as 30, 70 and c0 for a = 0.
    for (int a = 0; a < 16 && !tree.full(); ++a)
        for (int b = 0; b < 16 && !tree.full(); ++b)
            tree.files(tree.folder(tree.folder(pip, tree.hex(1) + std::to_string(a)), tree.hex(2)), 10, {""});
    const auto npm = tree.path(home, {".npm", "_cacache", "content-v2", "sha512"});
    for (int a = 0; a < 64 && !tree.full(); ++a) {
        const auto outer = tree.folder(npm, tree.hex(2) + std::to_string(a));
        for (int b = 0; b < 8 && !tree.full(); ++b)
            tree.files(tree.folder(outer, tree.hex(2)), 12, {""});
    }
    tree.files(tree.path(home, {".config", "tool"}), 40, {".json", ".toml"});
}

// At most 2,591 entries, 1,921 of them in node_modules: the folder itself and 120 packages of 16
// entries. Marker-like names such as package.json stand beside the generated folders, so markers
// and children meet in one listing.
void nodeProject(TreeWriter& tree, const std::string& projects, int index) {
    const auto project = tree.folder(projects, "web-" + std::to_string(index));
    for (const char* name : {"package.json", "README.md", ".gitignore", "tsconfig.json", ".env"})
        tree.file(project, name);
    const auto git = tree.folder(project, ".git");
    for (const char* name : {"HEAD", "config", "index", "description"})
        tree.file(git, name);
    const auto objects = tree.folder(git, "objects");
    for (int bucket = 0; bucket < 64 && !tree.full(); ++bucket)
        tree.files(tree.folder(objects, tree.hex(2)), 6, {""});
    const auto src = tree.folder(project, "src");
    for (int module = 0; module < 8 && !tree.full(); ++module)
        tree.files(tree.folder(src, "module" + std::to_string(module)), 20, {".ts", ".tsx", ".css"});
    const auto modules = tree.folder(project, "node_modules");
    for (int package = 0; package < 120 && !tree.full(); ++package) {
        const auto folder = tree.folder(modules, "pkg-" + tree.hex(5));
        for (const char* name : {"package.json", "index.js", "README.md", "LICENSE"})
            tree.file(folder, name);
        tree.files(tree.folder(folder, "lib"), 10, {".js", ".d.ts", ".map"});
    }
    tree.files(tree.folder(project, "dist"), 40, {".js", ".map", ".css"});
}

// At most 539 entries. The second path() call finds target and debug already made and adds only
// incremental beneath them.
void rustProject(TreeWriter& tree, const std::string& projects, int index) {
    const auto project = tree.folder(projects, "crate-" + std::to_string(index));
    for (const char* name : {"Cargo.toml", "Cargo.lock", "README.md"})
        tree.file(project, name);
    tree.files(tree.folder(project, "src"), 30, {".rs"});
    const auto deps = tree.path(project, {"target", "debug", "deps"});
    tree.files(deps, 400, {".rlib", ".rmeta", ".d", ".o"});
    tree.files(tree.path(project, {"target", "debug", "incremental"}), 100, {".bin", ".lock"});
}

// At most 1,661 entries, 1,620 of them in the 60 package folders, which hold 27 entries each with
// their __pycache__.
void pythonProject(TreeWriter& tree, const std::string& projects, int index) {
    const auto project = tree.folder(projects, "py-" + std::to_string(index));
    for (const char* name : {"pyproject.toml", "requirements.txt", "README.md", "data.sqlite"})
        tree.file(project, name);
    tree.files(tree.folder(project, "app"), 30, {".py"});
    const auto venv = tree.folder(project, ".venv");
    tree.file(venv, "pyvenv.cfg");
    const auto site = tree.path(venv, {"lib", "python3.11", "site-packages"});
    for (int package = 0; package < 60 && !tree.full(); ++package) {
        const auto folder = tree.folder(site, "package_" + tree.hex(4));
        tree.files(folder, 15, {".py", ".pyc", ".so"});
        tree.files(tree.folder(folder, "__pycache__"), 10, {".pyc"});
    }
}

// Starts from nothing, so leftovers of an interrupted run can't take names or escape the count.
// The marker is written last; an interruption while entries are being made leaves none, and the
// next run starts over.
void generate() {
    std::filesystem::remove_all(treeRoot);
    std::filesystem::remove(completeMarker);
    std::filesystem::create_directories(treeRoot);
    TreeWriter tree;
    std::fprintf(stderr, "Generating %zu entries under %s…\n", entryTarget, treeRoot.c_str());
    library(tree, treeRoot);
    userFolders(tree, treeRoot);
    const auto projects = tree.folder(treeRoot, "Projects");
    // The fixed parts give fewer than 96,000 entries and one round of three projects at most
    // 4,791, so at least 189 rounds are needed. The last round is cut off wherever the target is
    // reached.
    for (int index = 0; !tree.full(); ++index) {
        nodeProject(tree, projects, index);
        rustProject(tree, projects, index);
        pythonProject(tree, projects, index);
    }
    std::ofstream(completeMarker) << tree.count << "\n";
}

void ensureTree() {
    std::size_t count = 0;
    // A missing or unreadable marker fails the extraction and leads to generation. Testing for
    // equality works because the writer checks full() before it creates an entry, so the count
    // can't pass the target.
    if (std::ifstream marker(completeMarker); marker >> count && count == entryTarget)
        return;
    generate();
}

// ---- Walking it as a scan does ---------------------------------------------------------------

struct Listed {
    std::string name;
    NodeKind kind;
};

// One folder waiting to be listed, with what its scan work item would carry.
struct Work {
    std::string path;
    ClassificationLocation location;
    NodeKind kind;
    CompactClassification classification;
    std::optional<CompactClassification> inherited;
    std::optional<std::string> inheritedFromPath;
    ProjectMarkers parentMarkers;
};

struct Totals {
    std::uint64_t entries = 0;
    std::uint64_t folders = 0;
    double statx = 0;    // seconds
    double markers = 0;  // seconds
    double scope = 0;    // seconds, the child scope once per folder
    double contexts = 0; // seconds, building locations and contexts
    double compact = 0;  // seconds
    double policy = 0;   // seconds, the protected-path policy alone, which compact classification asks
    // Covers only the loop over a folder's entries, not the second classification of the folder
    // itself, although the time of that one is part of compact.
    std::uint64_t compactAllocations = 0;
    std::uint64_t rules = 0;     // entries that got a rule
    std::uint64_t inherited = 0; // of which by inheritance from a folder above
};

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads the folder from the descriptor's current position, without the dot entries. End of folder
// and a read error both end the loop, and what was read so far is returned. The descriptor stays
// open, because the caller's statx calls need it.
std::vector<Listed> list(int fd) {
    std::vector<Listed> entries;
    // The records start with 64-bit fields, so the buffer is aligned for them.
    alignas(8) char buffer[64 * 1024];
    while (true) {
        const auto read = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (read <= 0)
            break;
        for (long offset = 0; offset < read;) {
            // Mirrors the kernel's record layout: the name starts at byte 19 and ends with a zero
            // byte. Records vary in length, so the step is the stored length and not sizeof; a.txt
            // needs 19 + 6 = 25 bytes and takes 32 after rounding up to 8.
            struct Dirent {
                std::uint64_t inode;
                std::int64_t offset;
                unsigned short length;
                unsigned char type;
                char name[1];
            };
            const auto* entry = reinterpret_cast<const Dirent*>(buffer + offset);
            offset += entry->length;
            const std::string_view name(entry->name);
            if (name == "." || name == "..")
                continue;
            // Anything that is neither a folder nor a symbolic link, such as a socket, counts as a
            // file.
            const auto kind = entry->type == DT_DIR   ? NodeKind::directory
                              : entry->type == DT_LNK ? NodeKind::symbolicLink
                                                      : NodeKind::file;
            entries.push_back({std::string(name), kind});
        }
    }
    return entries;
}

// A stamp of exactly zero means no date, as with the creation time on file systems that keep none.
// Otherwise 10 s and 500,000,000 ns become 10.5 s.
std::optional<Date> date(const statx_timestamp& stamp) {
    const double seconds = static_cast<double>(stamp.tv_sec) + stamp.tv_nsec / 1e9;
    return seconds == 0 ? std::nullopt : std::optional(Date::fromUnixSeconds(seconds));
}

// Visits folders depth first, last pushed first. Each phase reads the clock once before and once
// after its loop over the entries, so the cost of the clock is spread over the folder. Opening and
// listing folders, and the bookkeeping at the end, are in none of the times.
Totals walk(const ClassificationEngine& engine, Date now) {
    Totals totals;
    const auto& home = engine.homeComponents();
    const auto ownMarkerBits = engine.catalog().ownMarkerBits();
    std::vector<Work> pending;
    {
        auto location = engine.location(treeRoot);
        // The root has no parent here, so it gets no scope, no inherited verdict and no parent
        // markers. Its first classification isn't timed.
        const ClassificationContext root(location, std::nullopt, NodeKind::directory, NodeFlags::directory);
        pending.push_back({treeRoot,
                           std::move(location),
                           NodeKind::directory,
                           engine.compactClassification(root, nullptr, now),
                           std::nullopt,
                           std::nullopt,
                           {}});
    }
    // Kept across folders so that their capacity is reused and most folders need no new buffers.
    std::vector<struct statx> stats;
    std::vector<ClassificationContext> contexts;
    std::vector<CompactClassification> results;
    while (!pending.empty()) {
        // Moved out rather than referenced: pop_back destroys the element, and the pushes below
        // may reallocate the stack.
        auto work = std::move(pending.back());
        pending.pop_back();
        // O_NOFOLLOW and O_DIRECTORY refuse a path that is a link or not a folder. A folder that
        // can't be opened is skipped and doesn't count as a folder.
        const int fd = ::open(work.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        const auto entries = list(fd);
        ++totals.folders;
        totals.entries += entries.size();

        stats.resize(entries.size());
        auto start = Clock::now();
        // Names are resolved relative to the open folder, so the measured cost leaves out walking
        // the full path. Links are measured themselves, not their targets.
        for (std::size_t i = 0; i < entries.size(); ++i)
            ::statx(fd, entries[i].name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    STATX_BASIC_STATS | STATX_BTIME, &stats[i]);
        totals.statx += since(start);
        ::close(fd);

        start = Clock::now();
        MarkerAccumulator accumulator;
        // Runs over the complete listing before any entry is classified, so a marker listed last
        // still reaches the context of the entry listed first.
        for (const auto& entry : entries)
            accumulator.observe(entry.name, entry.kind == NodeKind::directory);
        totals.markers += since(start);
        const auto markers = accumulator.markers;

        // The folder classified again once its own markers are known, as the scan step does.
        auto effective = work.classification;
        // Only markers in this mask call for a second verdict; other folders keep the one made
        // while their parent was walked. Building the context stays outside the timed part.
        if (!(markers & ownMarkerBits).isEmpty()) {
            ClassificationContext self(work.location, std::nullopt, work.kind, NodeFlags::directory, 0, 0,
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0,
                                       work.parentMarkers, markers, work.inherited, work.inheritedFromPath);
            start = Clock::now();
            effective = engine.compactClassification(self, nullptr, now);
            totals.compact += since(start);
        }
        // Uses the verdict after the folder's own markers were seen; handing down
        // work.classification instead would lose what they changed.
        const auto handed = ClassificationEngine::inheritableClassification(effective, work.inherited);
        // Names the folder that the handed verdict comes from. If /a covers its contents and /a/b
        // doesn't carry that trait, the entries of /a/b still get /a.
        const auto handedPath = effective.traits.contains(ClassificationTraits::coversContents)
                                    ? std::optional(work.path)
                                    : work.inheritedFromPath;

        start = Clock::now();
        // Made once and shared by all entries of the folder, so its cost falls with the number of
        // entries.
        const auto scope = engine.childScope(work.location);
        totals.scope += since(start);

        start = Clock::now();
        contexts.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& stat = stats[i];
            NodeFlags flags;
            if (entries[i].kind == NodeKind::directory)
                flags.insert(NodeFlags::directory);
            if (entries[i].name.starts_with('.'))
                flags.insert(NodeFlags::hidden);
            // stx_blocks counts units of 512 bytes whatever the file system's block size, so 8
            // blocks are 4,096 bytes. A sparse file has a large size here and few or no blocks.
            const auto size = static_cast<std::int64_t>(stat.stx_size);
            contexts.emplace_back(
                work.location.appending(entries[i].name, home), entries[i].name, entries[i].kind, flags, size,
                static_cast<std::int64_t>(stat.stx_blocks) * 512, date(stat.stx_mtime), std::nullopt,
                date(stat.stx_atime), date(stat.stx_btime), 0, markers, std::nullopt, handed, handedPath);
        }
        totals.contexts += since(start);

        // Sized before the counter is read, so that growing this vector isn't charged to
        // classification.
        results.resize(entries.size());
        const auto allocationsBefore = allocations.load(std::memory_order_relaxed);
        start = Clock::now();
        for (std::size_t i = 0; i < contexts.size(); ++i)
            results[i] = engine.compactClassification(contexts[i], &scope, now);
        totals.compact += since(start);
        totals.compactAllocations += allocations.load(std::memory_order_relaxed) - allocationsBefore;
        // Makes the results count as used, so the compiler can't drop the work that produced them.
        benchmark::DoNotOptimize(results.data());

        // Asks again what compact classification has already asked, to time that share alone. It
        // is a part of compact, not an addition to it, and runs after it on data already in the
        // processor's caches.
        start = Clock::now();
        for (const auto& context : contexts)
            benchmark::DoNotOptimize(engine.policy().judgeChild(scope.protection, context.location.path));
        totals.policy += since(start);

        // Runs last because it moves the locations out of the contexts, which the policy loop
        // still reads. Rule index 0 means that no rule matched.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (results[i].ruleIndex != 0)
                ++totals.rules;
            if (results[i].traits.contains(ClassificationTraits::inherited))
                ++totals.inherited;
            // Symbolic links have their own kind and are never pushed, so the walk can't loop.
            // This folder's markers travel along as the child's parent markers.
            if (entries[i].kind == NodeKind::directory)
                pending.push_back({work.path + "/" + entries[i].name, std::move(contexts[i].location),
                                   NodeKind::directory, results[i], handed, handedPath, markers});
        }
    }
    return totals;
}

// 0.2 s over 1,000,000 entries gives 200 ns.
double perEntry(double seconds, std::uint64_t entries) {
    return seconds * 1e9 / static_cast<double>(entries);
}

} // namespace

int main() {
    ensureTree();
    // The live application's roots: the home is judged as a Linux home.
    const ClassificationEngine engine(treeRoot, RuleCatalog::builtIn(),
                                      ProtectedPathPolicy::liveSystemRoots());
    // One moment for all passes, so verdicts that depend on age can't differ between them.
    const auto now = Date::now();

    walk(engine, now); // warms the inode cache and the one-time tables
    Totals best;
    for (int pass = 0; pass < 3; ++pass) {
        const auto totals = walk(engine, now);
        // Takes the whole Totals of the pass with the smallest sum of compact and statx, so the
        // printed figures belong together instead of mixing the best of several passes.
        if (pass == 0 || totals.compact + totals.statx < best.compact + best.statx)
            best = totals;
    }

    const auto n = best.entries;
    std::printf("Tree: %s, %llu entries in %llu folders; %llu got a rule, %llu of them inherited\n",
                treeRoot.c_str(), static_cast<unsigned long long>(n),
                static_cast<unsigned long long>(best.folders), static_cast<unsigned long long>(best.rules),
                static_cast<unsigned long long>(best.inherited));
    std::printf("Best of 3 warm passes, one thread, ns per entry:\n");
    std::printf("  statx                          %8.1f\n", perEntry(best.statx, n));
    std::printf("  compact classification         %8.1f  (%.1f %% of statx; bar 10 %%)\n",
                perEntry(best.compact, n), 100 * best.compact / best.statx);
    std::printf("    of which the protected-path policy %4.1f\n", perEntry(best.policy, n));
    // The sum over all folders divided by the number of entries, so that it compares directly with
    // the lines above.
    std::printf("  child scope, per folder        %8.1f  (amortised per entry)\n", perEntry(best.scope, n));
    std::printf("  markers of the folder          %8.1f\n", perEntry(best.markers, n));
    std::printf("  locations and contexts         %8.1f\n", perEntry(best.contexts, n));
    std::printf("  heap allocations per compact classification: %.2f\n",
                static_cast<double>(best.compactAllocations) / static_cast<double>(n));
    // With statx at 0.4 s, 0.03 s for compact meets the bar and 0.05 s doesn't. The exit status is
    // 0 either way; only this line tells.
    std::printf("Bar %s\n", best.compact <= 0.1 * best.statx ? "met" : "NOT MET");
    return 0;
}
