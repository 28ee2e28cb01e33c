// One leftover of an application that was found and measured.
#pragma once

#include "SorvikCore/Date.hpp"
#include "SorvikUninstall/LeftoverKind.hpp"
#include "SorvikUninstall/LeftoverMatch.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

struct LeftoverItem {
    std::string url; // normalised path; also the item's identity
    LeftoverKind kind = LeftoverKind::applicationSupport;
    LeftoverMatch match = LeftoverMatch::bundleIdentifier;
    bool isDirectory = false;
    std::int64_t allocatedBytes = 0;
    std::int64_t logicalBytes = 0;
    std::int64_t itemCount = 0; // entries visited inside a folder; 1 for a file
    std::optional<Date> modifiedAt;
    std::optional<Date> newestModifiedAt;

    const std::string& id() const { return url; }
    std::string name() const;

    friend bool operator==(const LeftoverItem&, const LeftoverItem&) = default;
};

} // namespace sorvik
