// Looks up the first matching rule of every entry of a generated home-like tree of 1,000,000 entries,
// the way a scan does: once per folder the child rule filter, then one lookup per child. Prints the
// time per entry and the heap allocations per lookup, which must be zero.
#include "SorvikClassification/RuleCatalog.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<std::uint64_t> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using namespace sorvik;

constexpr std::size_t entryTarget = 1'000'000;

// The generated tree: entries in one array, each folder listing its children.
struct Entry {
    std::string name;
    bool folder = false;
    std::vector<std::uint32_t> children;
};

class TreeBuilder {
public:
    std::vector<Entry> entries;

    TreeBuilder() { entries.push_back({"/", true, {}}); }

    bool full() const { return entries.size() >= entryTarget + 1; }

    std::uint32_t folder(std::uint32_t parent, std::string name) {
        return add(parent, std::move(name), true);
    }
    void file(std::uint32_t parent, std::string name) { add(parent, std::move(name), false); }

    std::uint32_t path(std::uint32_t from, std::initializer_list<const char*> names) {
        for (const auto* name : names)
            from = folder(from, name);
        return from;
    }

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
    std::uint32_t add(std::uint32_t parent, std::string name, bool isFolder) {
        const auto id = static_cast<std::uint32_t>(entries.size());
        entries.push_back({std::move(name), isFolder, {}});
        entries[parent].children.push_back(id);
        return id;
    }

    std::uint64_t seed = 42;
};

void files(TreeBuilder& tree, std::uint32_t folder, int count,
           std::initializer_list<const char*> extensions) {
    const std::vector<const char*> choices(extensions);
    for (int i = 0; i < count && !tree.full(); ++i)
        tree.file(folder, tree.hex(8) + choices[tree.next() % choices.size()]);
}

void appCaches(TreeBuilder& tree, std::uint32_t library) {
    const auto caches = tree.folder(library, "Caches");
    for (const char* name :
         {"com.apple.Safari", "com.google.Chrome", "Homebrew", "pip", "com.apple.dt.Xcode"})
        files(tree, tree.folder(caches, name), 400, {"", ".db", ".cache"});
    for (int app = 0; app < 400 && !tree.full(); ++app) {
        const auto folder =
            tree.folder(caches, "com.vendor" + std::to_string(app % 40) + ".app" + std::to_string(app));
        for (int sub = 0; sub < 3; ++sub)
            files(tree, tree.folder(folder, tree.hex(2)), 40, {"", ".data"});
    }
}

void applicationSupport(TreeBuilder& tree, std::uint32_t library) {
    const auto support = tree.folder(library, "Application Support");
    for (int app = 0; app < 200 && !tree.full(); ++app) {
        const auto folder = tree.folder(support, "App " + std::to_string(app));
        files(tree, folder, 30, {".plist", ".sqlite", ".json"});
        for (const char* cache : {"Cache", "Code Cache", "GPUCache"})
            files(tree, tree.folder(folder, cache), 60, {"", "_0", "_s"});
    }
    const auto containers = tree.folder(library, "Containers");
    for (int app = 0; app < 150 && !tree.full(); ++app) {
        const auto data =
            tree.path(tree.folder(containers, "com.example.app" + std::to_string(app)), {"Data"});
        files(tree, tree.path(data, {"Library", "Caches"}), 50, {"", ".db"});
        files(tree, tree.folder(data, "tmp"), 20, {".tmp"});
        files(tree, tree.folder(data, "Documents"), 20, {".pdf", ".txt"});
    }
}

void developer(TreeBuilder& tree, std::uint32_t library) {
    const auto derived = tree.path(library, {"Developer", "Xcode", "DerivedData"});
    for (int project = 0; project < 30 && !tree.full(); ++project) {
        const auto folder = tree.folder(derived, "App" + std::to_string(project) + "-" + tree.hex(12));
        const auto build = tree.folder(folder, "Build");
        files(tree, tree.path(build, {"Intermediates.noindex", "App.build", "Objects-normal"}), 800,
              {".o", ".d"});
        files(tree, tree.path(build, {"Products", "Debug"}), 100, {".swiftmodule", ""});
        files(tree, tree.path(folder, {"Index.noindex", "DataStore"}), 400, {".unit", ".record"});
    }
}

void project(TreeBuilder& tree, std::uint32_t projects, int number) {
    const auto root = tree.folder(projects, "project-" + std::to_string(number));
    tree.file(root, "package.json");
    tree.file(root, "README.md");
    tree.folder(root, ".git");
    files(tree, tree.folder(root, "src"), 120, {".ts", ".tsx", ".css"});
    files(tree, tree.folder(root, "dist"), 40, {".js", ".map"});
    const auto modules = tree.folder(root, "node_modules");
    for (int package = 0; package < 250 && !tree.full(); ++package) {
        const auto folder = tree.folder(modules, "pkg-" + tree.hex(6));
        tree.file(folder, "package.json");
        files(tree, folder, 6, {".js", ".d.ts", ".md"});
        files(tree, tree.folder(folder, "lib"), 12, {".js", ".cjs", ".map"});
    }
}

void personal(TreeBuilder& tree, std::uint32_t home) {
    const auto documents = tree.folder(home, "Documents");
    for (int folder = 0; folder < 100 && !tree.full(); ++folder)
        files(tree, tree.folder(documents, "Folder " + std::to_string(folder)), 60,
              {".pdf", ".docx", ".txt", ".xyz"});
    files(tree, tree.folder(home, "Downloads"), 600, {".dmg", ".zip", ".pdf", ".mov", ".crdownload", ".iso"});
    for (const char* media : {"Pictures", "Music", "Movies"})
        for (int album = 0; album < 40 && !tree.full(); ++album)
            files(tree, tree.folder(tree.folder(home, media), "Album " + std::to_string(album)), 150,
                  {".jpg", ".heic", ".mp3", ".mov"});
    files(tree, tree.folder(home, "Desktop"), 200, {".png", ".c", ".log", ".sqlite"});
    files(tree, tree.folder(home, ".Trash"), 300, {".pdf", ".app", ""});
    const auto dotCache = tree.folder(home, ".cache");
    for (const char* tool : {"pip", "uv", "pre-commit", "some-tool"})
        files(tree, tree.folder(dotCache, tool), 200, {"", ".whl"});
}

std::vector<Entry> homeTree() {
    TreeBuilder tree;
    const auto home = tree.path(0, {"Users", "user"});
    const auto library = tree.folder(home, "Library");
    appCaches(tree, library);
    applicationSupport(tree, library);
    developer(tree, library);
    tree.path(library, {"Preferences"});
    personal(tree, home);
    const auto projects = tree.folder(home, "Projects");
    for (int number = 0; !tree.full(); ++number)
        project(tree, projects, number);
    return std::move(tree.entries);
}

ProjectMarkers markersOf(const std::vector<Entry>& entries, const Entry& folder) {
    ProjectMarkers markers;
    for (const auto child : folder.children)
        if (entries[child].name == "package.json")
            markers |= ProjectMarkers::nodePackage;
        else if (entries[child].name == ".git")
            markers |= ProjectMarkers::sourceControl;
    return markers;
}

struct Totals {
    std::uint64_t entries = 0;
    std::uint64_t folders = 0;
    std::uint64_t matched = 0;
    std::uint64_t allocations = 0;
    std::chrono::nanoseconds lookups{0};
    std::chrono::nanoseconds filters{0};
};

// Walks the tree folder by folder, as the scanner lists it.
Totals walk(const std::vector<Entry>& entries, const RuleCatalog& catalog, bool useFilter) {
    const std::vector<std::string> home{"users", "user"};
    Totals totals;
    struct Pending {
        std::uint32_t entry;
        ClassificationLocation location;
    };
    std::vector<Pending> stack{{0, ClassificationLocation("/", home)}};
    std::vector<ClassificationContext> contexts;
    while (!stack.empty()) {
        auto [id, location] = std::move(stack.back());
        stack.pop_back();
        const auto& folder = entries[id];
        const auto markers = markersOf(entries, folder);

        const auto filterStart = std::chrono::steady_clock::now();
        const auto filter = catalog.childRuleFilter(location);
        totals.filters += std::chrono::steady_clock::now() - filterStart;
        ++totals.folders;

        contexts.clear();
        for (const auto child : folder.children) {
            const auto& entry = entries[child];
            auto childLocation = location.appending(entry.name, home);
            contexts.emplace_back(childLocation, entry.name,
                                  entry.folder ? NodeKind::directory : NodeKind::file);
            contexts.back().parentMarkers = markers;
            contexts.back().logicalSize = contexts.back().allocatedSize = entry.folder ? 0 : 4096;
            if (entry.folder)
                stack.push_back({child, std::move(childLocation)});
        }

        const auto before = allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        for (const auto& context : contexts)
            if (catalog.firstMatchingRule(context, useFilter ? &filter : nullptr))
                ++totals.matched;
        totals.lookups += std::chrono::steady_clock::now() - start;
        totals.allocations += allocations.load(std::memory_order_relaxed) - before;
        totals.entries += contexts.size();
    }
    return totals;
}

void report(const char* label, const Totals& totals) {
    std::printf("%-28s %9llu entries  %7llu folders  %5.1f%% matched  %6.1f ns/entry  %.3f allocations/lookup"
                "  filter %6.1f ns/folder\n",
                label, static_cast<unsigned long long>(totals.entries),
                static_cast<unsigned long long>(totals.folders),
                100.0 * static_cast<double>(totals.matched) / static_cast<double>(totals.entries),
                static_cast<double>(totals.lookups.count()) / static_cast<double>(totals.entries),
                static_cast<double>(totals.allocations) / static_cast<double>(totals.entries),
                static_cast<double>(totals.filters.count()) / static_cast<double>(totals.folders));
}

} // namespace

int main() {
    const auto entries = homeTree();
    const auto& catalog = RuleCatalog::builtIn();
    walk(entries, catalog, true); // warm-up
    const auto filtered = walk(entries, catalog, true);
    const auto unfiltered = walk(entries, catalog, false);
    report("with each folder's filter", filtered);
    report("with all generic rules", unfiltered);
    return filtered.allocations == 0 && unfiltered.allocations == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
