// Lists the immediate entries of one folder for the scanning engine, after proving that the
// folder opened is the one the caller expects.
#pragma once

#include "SorvikScanner/FileSystemIdentity.hpp"
#include "SorvikScanner/ListingError.hpp"
#include "SorvikScanner/RawEntry.hpp"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace sorvik {

// The identity of the folder that was listed, or why it could not be listed.
using ListingOutcome = std::variant<FileSystemIdentity, ListingError>;

class FileEnumerator {
public:
    // Receives each entry on the listing thread while the folder is open; it cannot stop the
    // listing. The entry is valid only during the call.
    using Visitor = std::function<void(const RawEntry&)>;

    virtual ~FileEnumerator() = default;

    // Hands every entry but "." and ".." to the visitor in the order the system returns them.
    // With `expected`, a folder on another device fails with otherVolume (carrying the identity
    // found) and another inode on the same device with identityChanged, before any entry is
    // handed over. A failure after some entries leaves those with the caller. Safe to call from
    // several threads at once; no state survives between calls.
    virtual ListingOutcome listDirectory(const std::string& path,
                                         const std::optional<FileSystemIdentity>& expected,
                                         const Visitor& visit) const = 0;

protected:
    // The failure when the folder found is not the one expected; none when nothing is expected.
    static std::optional<ListingError> checkIdentity(const FileSystemIdentity& found,
                                                     const std::optional<FileSystemIdentity>& expected);
};

} // namespace sorvik
