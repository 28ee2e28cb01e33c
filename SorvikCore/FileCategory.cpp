/*
 * Keeps the fixed facts about each category in one constant table and answers the lookups from it
 * by index. The parent links in the table form a shallow hierarchy, which rootCategory climbs.
 * JSON does not use this table: it goes through the case names in the header.
 */
#include "SorvikCore/FileCategory.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

namespace {

using enum FileCategory;

struct Row {
    std::string_view key;
    std::string_view english;
    std::string_view symbol;
    std::optional<FileCategory> parent;
    bool disposable;
};

// Rows must follow the declaration order of FileCategory, since row() uses the category's value as
// index. The fixed size rejects a surplus row at compile time, but a missing one would leave an
// empty row at the end.
constexpr std::array<Row, 21> rows{{
    {"category.applications", "Applications", "app.dashed", {}, false},
    {"category.applicationSupport", "Application Data", "gearshape.2", {}, false},
    {"category.caches", "Caches", "tray.full", {}, true},
    {"category.logs", "Logs", "doc.text.magnifyingglass", {}, true},
    {"category.temporaryFiles", "Temporary Files", "hourglass", {}, true},
    {"category.crashReports", "Crash Reports", "exclamationmark.bubble", logs, true},
    {"category.browserData", "Browser Data", "globe", {}, false},
    {"category.downloads", "Downloads", "arrow.down.circle", {}, false},
    {"category.developerArtifacts", "Developer Artifacts", "hammer", {}, true},
    {"category.buildOutputs", "Build Outputs", "shippingbox", developerArtifacts, true},
    {"category.packageManagerCaches", "Package Manager Caches", "cube.box", developerArtifacts, true},
    {"category.virtualMachines", "Virtual Machines & Containers", "server.rack", {}, false},
    {"category.largeMedia", "Large Media", "film.stack", {}, false},
    {"category.archives", "Archives", "archivebox", {}, false},
    {"category.documents", "Documents", "doc.richtext", {}, false},
    {"category.duplicates", "Duplicates", "square.on.square", {}, false},
    {"category.oldInstallers", "Old Installers", "opticaldiscdrive", downloads, false},
    {"category.systemData", "System Data", "gearshape", {}, false},
    {"category.userData", "User Data", "person.crop.square", {}, false},
    {"category.trash", "Trash", "trash", {}, false},
    {"category.unknown", "Unknown", "questionmark.folder", {}, false},
}};

const Row& row(FileCategory category) {
    return rows[static_cast<std::size_t>(category)];
}

} // namespace

std::optional<FileCategory> parent(FileCategory category) {
    return row(category).parent;
}

// Ends because no chain of parents leads back to itself; a cycle in the table would loop forever.
// buildOutputs moves up to developerArtifacts, which has no parent, and stops there.
FileCategory rootCategory(FileCategory category) {
    while (const auto up = parent(category))
        category = *up;
    return category;
}

// Reads the category's own row and does not ask the parent, so a child needs its own flag:
// crashReports is marked although logs already is.
bool isTypicallyDisposable(FileCategory category) {
    return row(category).disposable;
}
std::string_view symbolName(FileCategory category) {
    return row(category).symbol;
}
std::string_view displayNameKey(FileCategory category) {
    return row(category).key;
}
std::string displayName(FileCategory category) {
    return L10n::string(row(category).key, row(category).english);
}

void to_json(Json& json, FileCategory category) {
    json = rawValue(category);
}

// A name that is not in the table throws DecodingError; it does not fall back to the unknown
// category.
void from_json(const Json& json, FileCategory& category) {
    category = fileCategoryTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
