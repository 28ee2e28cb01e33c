#include "SorvikTestSupport/FixtureBuilder.hpp"
#include "SorvikUninstall/FolderApplicationCatalog.hpp"

#include <gtest/gtest.h>

namespace sorvik {
namespace {

std::string entry(std::string_view name, std::string_view more = "") {
    return "[Desktop Entry]\nType=Application\nName=" + std::string(name) + "\n" + std::string(more);
}

std::vector<std::string> names(const std::vector<InstalledApplication>& applications) {
    std::vector<std::string> all;
    for (const auto& application : applications)
        all.push_back(application.name);
    return all;
}

TEST(FolderApplicationCatalog, ListsEachApplicationOnceSortedByNameIgnoringCase) {
    FixtureBuilder fixture("Catalog");
    fixture.file("user/applications/org.example.Zed.desktop", entry("zed", "X-AppVersion=2.1\n"));
    fixture.file("user/applications/kde/konsole.desktop", entry("Konsole"));
    fixture.file("system/applications/org.example.Zed.desktop", entry("Zed (system)"));
    fixture.file("system/applications/org.example.apple.desktop", entry("apple"));
    fixture.file("system/applications/org.example.Banana.desktop", entry("Banana"));
    fixture.file("system/applications/hidden.desktop", entry("Hidden", "NoDisplay=true\n"));
    const FolderApplicationCatalog catalog(
        {fixture.path("user/applications"), fixture.path("system/applications")});
    const auto applications = catalog.installedApplications();
    EXPECT_EQ(names(applications), (std::vector<std::string>{"apple", "Banana", "Konsole", "zed"}));
    const auto zed = applications.back();
    EXPECT_EQ(zed.bundleIdentifier, "org.example.Zed");
    EXPECT_EQ(zed.version, "2.1");
    EXPECT_EQ(zed.url, fixture.path("user/applications/org.example.Zed.desktop"))
        << "the user's entry decides";
    EXPECT_EQ(applications[2].bundleIdentifier, "kde-konsole");
}

TEST(FolderApplicationCatalog, FoldersThatCannotBeReadGiveNothing) {
    const FolderApplicationCatalog catalog({"/nonexistent/applications"});
    EXPECT_TRUE(catalog.installedApplications().empty());
}

TEST(InstalledApplication, SystemApplicationsByIdentifierOrLocation) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases{
        {"com.apple.Safari", "/home/ann/.local/share/applications/safari.desktop", true},
        {"COM.APPLE.mail", "/home/ann/.local/share/applications/mail.desktop", true},
        {"org.example.Tool", "/System/Applications/Tool.app", true},
        {"org.example.Tool", "/SystemTools/Tool.app", false},
        {"org.example.Tool", "/usr/share/applications/tool.desktop", true},
        {"org.example.Tool", "/usr/local/share/applications/tool.desktop", true},
        {"org.example.Tool", "/opt/tool/tool.desktop", true},
        {"org.example.Tool", "/snap/tool/current/tool.desktop", true},
        {"org.example.Tool", "/var/lib/flatpak/exports/share/applications/tool.desktop", true},
        {"org.example.Tool", "/home/ann/.local/share/flatpak/exports/share/applications/tool.desktop", false},
        {"org.example.Tool", "/home/ann/.local/share/applications/tool.desktop", false},
        {"org.example.Tool", "/usrlocal/tool.desktop", false},
    };
    for (const auto& [identifier, path, system] : cases)
        EXPECT_EQ(InstalledApplication(identifier, "Tool", std::nullopt, path).isSystemApplication(), system)
            << identifier << " at " << path;
}

TEST(InstalledApplication, TheLocationIsNormalisedAndIsTheIdentity) {
    const InstalledApplication application("org.example.Tool", "Tool", std::nullopt,
                                           "/apps//tools/./Tool.desktop/");
    EXPECT_EQ(application.id(), "/apps/tools/Tool.desktop");
    const FixedApplicationCatalog fixed({application});
    EXPECT_EQ(fixed.installedApplications(), std::vector<InstalledApplication>{application});
}

} // namespace
} // namespace sorvik
