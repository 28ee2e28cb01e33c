// Why a folder could not be listed, and the scan issue that becomes of it.
#pragma once

#include "SorvikCore/EnumTable.hpp"
#include "SorvikCore/ScanIssue.hpp"
#include "SorvikScanner/FileSystemIdentity.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorvik {

class ListingError {
public:
    enum class Case : std::uint8_t {
        // The folder opened lies on another volume; carries the identity actually found.
        otherVolume,
        // Any other system error; carries its number.
        io,
        permissionDenied,
        // EPERM: refused by a security module or a file attribute rather than by permission bits.
        privacyProtected,
        notFound,
        notADirectory,
        // The path is a symbolic link, which a listing never follows.
        symbolicLink,
        // Same volume, another object than expected: the folder was replaced since its parent was listed.
        identityChanged,
        pathTooLong,
    };

    explicit ListingError(Case which) : case_(which) {}
    static ListingError otherVolume(FileSystemIdentity found);
    static ListingError io(int errorNumber);
    // Only the cases an error number can mean; otherVolume and identityChanged come from the
    // identity check alone.
    static ListingError fromErrno(int errorNumber);

    Case which() const { return case_; }
    // The identity found, for otherVolume.
    const FileSystemIdentity& found() const { return found_; }
    // The error number, for io.
    int errorNumber() const { return errorNumber_; }

    ScanIssue::Kind issueKind() const;
    // The system's text for the error number of io; none for the other cases.
    std::optional<std::string> detail() const;

    friend bool operator==(const ListingError&, const ListingError&) = default;

private:
    Case case_;
    FileSystemIdentity found_{};
    int errorNumber_ = 0;
};

inline constexpr EnumTable<ListingError::Case, 9> listingErrorCaseTable{{
    "otherVolume",
    "io",
    "permissionDenied",
    "privacyProtected",
    "notFound",
    "notADirectory",
    "symbolicLink",
    "identityChanged",
    "pathTooLong",
}};

} // namespace sorvik
