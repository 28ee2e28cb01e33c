// Finds what an installed application leaves behind in a home folder, tied to it by identifier,
// by files named after the identifier, by shared-container names or by the application's name, and
// measures each one without following links. Only reads. An immutable value.
#pragma once

#include "SorvikUninstall/InstalledApplication.hpp"
#include "SorvikUninstall/LeftoverItem.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sorvik {

class LeftoverLocator {
public:
    // One folder whose immediate entries may belong to an application.
    struct Root {
        std::string relativePath; // below the home folder
        LeftoverKind kind;
        std::vector<std::string> fileSuffixes; // "<identifier><suffix>" is the identifier's file
        bool allowsNameMatch = false;
        bool allowsByHostNames = false;
        bool allowsGroupNames = false;
        // The kind of a matched entry that is not a folder, when it differs from `kind`.
        std::optional<LeftoverKind> fileKind;
    };

    static constexpr std::int64_t defaultMeasurementLimit = 200'000;

    LeftoverLocator(std::string_view homeDirectory, std::int64_t measurementLimit);

    // The Library folders where macOS applications keep their data, then the places of a Linux
    // desktop, in search order.
    static const std::vector<Root>& roots();

    // Largest allocated size first; equal sizes keep search order. Never fails.
    std::vector<LeftoverItem> locate(const InstalledApplication& application) const;

    // None when the item's own status cannot be read. A folder is walked without following links
    // and stops after `measurementLimit` entries, its count then one more than the limit.
    std::optional<LeftoverItem> measure(const std::string& path, LeftoverKind kind,
                                        LeftoverMatch match) const;

private:
    std::string homeDirectory_;
    std::int64_t measurementLimit_;
};

} // namespace sorvik
