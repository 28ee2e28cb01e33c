// The same listing contract through the standard library's directory iterator and one statx per
// entry path. The application never uses it: it checks the folder by path before opening it, so a
// folder swapped in between goes unnoticed. It stands as an independent second reading of a folder.
#pragma once

#include "SorvikScanner/FileEnumerator.hpp"

namespace sorvik {

class FoundationFileEnumerator final : public FileEnumerator {
public:
    ListingOutcome listDirectory(const std::string& path, const std::optional<FileSystemIdentity>& expected,
                                 const Visitor& visit) const override;
};

} // namespace sorvik
