// What the built-in rules say of each place of the sample home: the verdict a finished scan of it
// shows, with both sample applications installed and ActiveApp running.
#pragma once

#include "SorvikCore/FileCategory.hpp"
#include "SorvikCore/NodeKind.hpp"
#include "SorvikCore/SafetyLevel.hpp"
#include "SorvikTestSupport/FakeApplicationInventory.hpp"

#include <string>
#include <vector>

namespace sorvik {

struct SampleHomeVerdict {
    std::string path; // below the home folder
    NodeKind kind;
    std::string rule;
    FileCategory category;
    SafetyLevel safety;

    // Every sample place with the verdict of its rule.
    static std::vector<SampleHomeVerdict> all();
    // The inventory the verdicts assume.
    static FakeApplicationInventory inventory();
};

} // namespace sorvik
