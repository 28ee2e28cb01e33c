#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/L10n.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

using enum FileCategory;

TEST(FileCategory, CategoriesCodesTextsSymbolsAndParents) {
    const struct {
        FileCategory category;
        const char* name;
        std::uint8_t code;
        const char* key;
        const char* english;
        const char* symbol;
        std::optional<FileCategory> parent;
    } table[]{
        {applications, "applications", 1, "category.applications", "Applications", "app.dashed", {}},
        {applicationSupport,
         "applicationSupport",
         2,
         "category.applicationSupport",
         "Application Data",
         "gearshape.2",
         {}},
        {caches, "caches", 3, "category.caches", "Caches", "tray.full", {}},
        {logs, "logs", 4, "category.logs", "Logs", "doc.text.magnifyingglass", {}},
        {temporaryFiles, "temporaryFiles", 5, "category.temporaryFiles", "Temporary Files", "hourglass", {}},
        {crashReports, "crashReports", 6, "category.crashReports", "Crash Reports", "exclamationmark.bubble",
         logs},
        {browserData, "browserData", 7, "category.browserData", "Browser Data", "globe", {}},
        {downloads, "downloads", 8, "category.downloads", "Downloads", "arrow.down.circle", {}},
        {developerArtifacts,
         "developerArtifacts",
         9,
         "category.developerArtifacts",
         "Developer Artifacts",
         "hammer",
         {}},
        {buildOutputs, "buildOutputs", 10, "category.buildOutputs", "Build Outputs", "shippingbox",
         developerArtifacts},
        {packageManagerCaches, "packageManagerCaches", 11, "category.packageManagerCaches",
         "Package Manager Caches", "cube.box", developerArtifacts},
        {virtualMachines,
         "virtualMachines",
         12,
         "category.virtualMachines",
         "Virtual Machines & Containers",
         "server.rack",
         {}},
        {largeMedia, "largeMedia", 13, "category.largeMedia", "Large Media", "film.stack", {}},
        {archives, "archives", 14, "category.archives", "Archives", "archivebox", {}},
        {documents, "documents", 15, "category.documents", "Documents", "doc.richtext", {}},
        {duplicates, "duplicates", 16, "category.duplicates", "Duplicates", "square.on.square", {}},
        {oldInstallers, "oldInstallers", 17, "category.oldInstallers", "Old Installers", "opticaldiscdrive",
         downloads},
        {systemData, "systemData", 18, "category.systemData", "System Data", "gearshape", {}},
        {userData, "userData", 19, "category.userData", "User Data", "person.crop.square", {}},
        {trash, "trash", 20, "category.trash", "Trash", "trash", {}},
        {unknown, "unknown", 0, "category.unknown", "Unknown", "questionmark.folder", {}},
    };
    ASSERT_EQ(fileCategoryTable.allCases().size(), std::size(table));
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fileCategoryTable.allCases()[i], row.category);
        EXPECT_EQ(rawValue(row.category), row.name);
        EXPECT_EQ(fileCategoryFromRawValue(row.name), row.category);
        EXPECT_EQ(storageCode(row.category), row.code);
        EXPECT_EQ(fileCategoryFromStorageCode(row.code), row.category);
        EXPECT_EQ(displayNameKey(row.category), row.key);
        EXPECT_EQ(displayNameKey(row.category), "category." + std::string(row.name));
        EXPECT_EQ(displayName(row.category), row.english);
        EXPECT_EQ(L10n::string(row.key, "(missing)"), row.english);
        EXPECT_EQ(symbolName(row.category), row.symbol);
        EXPECT_EQ(parent(row.category), row.parent);
        EXPECT_EQ(Json(row.category), Json(row.name));
        EXPECT_EQ(json::decode<FileCategory>(Json(row.name)), row.category);
    }
}

TEST(FileCategory, RootCategoryAndDisposability) {
    const struct {
        FileCategory category;
        FileCategory root;
        bool disposable;
    } table[]{
        {applications, applications, false},
        {applicationSupport, applicationSupport, false},
        {caches, caches, true},
        {logs, logs, true},
        {temporaryFiles, temporaryFiles, true},
        {crashReports, logs, true},
        {browserData, browserData, false},
        {downloads, downloads, false},
        {developerArtifacts, developerArtifacts, true},
        {buildOutputs, developerArtifacts, true},
        {packageManagerCaches, developerArtifacts, true},
        {virtualMachines, virtualMachines, false},
        {largeMedia, largeMedia, false},
        {archives, archives, false},
        {documents, documents, false},
        {duplicates, duplicates, false},
        {oldInstallers, downloads, false},
        {systemData, systemData, false},
        {userData, userData, false},
        {trash, trash, false},
        {unknown, unknown, false},
    };
    ASSERT_EQ(std::size(table), fileCategoryTable.allCases().size());
    for (const auto& row : table) {
        EXPECT_EQ(rootCategory(row.category), row.root) << rawValue(row.category);
        EXPECT_EQ(isTypicallyDisposable(row.category), row.disposable) << rawValue(row.category);
    }
}

TEST(FileCategory, CodesWithoutACategoryGiveUnknown) {
    for (int code = 21; code <= 255; ++code)
        EXPECT_EQ(fileCategoryFromStorageCode(static_cast<std::uint8_t>(code)), unknown) << code;
    EXPECT_EQ(fileCategoryFromStorageCode(0), unknown);
    EXPECT_EQ(fileCategoryFromStorageCode(20), trash);
}

TEST(FileCategory, OnlyExactNamesAreRead) {
    for (const char* text : {"Caches", "CACHES", "cache", "", "crash_reports", "21"}) {
        EXPECT_EQ(fileCategoryFromRawValue(text), std::nullopt) << text;
        EXPECT_THROW(json::decode<FileCategory>(Json(text)), DecodingError) << text;
    }
    EXPECT_THROW(json::decode<FileCategory>(Json(3)), DecodingError);
}

} // namespace
} // namespace sorvik
