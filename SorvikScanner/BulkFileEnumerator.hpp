// The enumerator the application uses: getdents64 fills a buffer with many names of a folder
// opened without following links, then one statx per entry relative to the folder's descriptor.
#pragma once

#include "SorvikScanner/FileEnumerator.hpp"

#include <cstdint>

namespace sorvik {

class BulkFileEnumerator final : public FileEnumerator {
public:
    // The application's buffer size.
    static constexpr std::int64_t defaultBufferSize = 131072;
    // Room for the longest name; smaller sizes are raised to it.
    static constexpr std::int64_t minimumBufferSize = 4096;

    explicit BulkFileEnumerator(std::int64_t bufferSize = defaultBufferSize);

    std::int64_t bufferSize() const { return bufferSize_; }

    // Each thread reuses one buffer across calls; the only allocation per entry is its name, and
    // only when it outgrows the one before.
    ListingOutcome listDirectory(const std::string& path, const std::optional<FileSystemIdentity>& expected,
                                 const Visitor& visit) const override;

private:
    // The open folder's identity, checked against the one expected; `dot` is the inode its listing
    // gives for "." (0 when none) and `first` its first entry, if any.
    static ListingOutcome identityOf(int folder, const std::optional<FileSystemIdentity>& expected,
                                     std::uint64_t dot, const RawEntry* first);

    std::int64_t bufferSize_;
};

} // namespace sorvik
