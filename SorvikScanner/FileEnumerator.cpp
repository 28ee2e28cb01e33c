/*
 * Turns a mismatch between two folder identities into the error a listing returns.
 */
#include "SorvikScanner/FileEnumerator.hpp"

namespace sorvik {

std::optional<ListingError> FileEnumerator::checkIdentity(const FileSystemIdentity& found,
                                                          const std::optional<FileSystemIdentity>& expected) {
    if (!expected)
        return std::nullopt;
    // Inode numbers repeat across devices, so the device decides first: expected (1, 7) but found
    // (2, 7) gives otherVolume.
    if (found.device != expected->device)
        return ListingError::otherVolume(found);
    if (found.fileIdentifier != expected->fileIdentifier)
        return ListingError(ListingError::Case::identityChanged);
    return std::nullopt;
}

} // namespace sorvik
