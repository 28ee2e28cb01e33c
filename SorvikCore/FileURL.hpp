// File URLs as the records write them: "file://" followed by the percent-encoded path, and the
// path rules of a URL (last component, trailing slash, standardised form) applied to path text.
#pragma once

#include "SorvikCore/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sorvik::FileURL {

// The absolute URL text of a path. Every byte outside the unreserved and path characters is
// percent-encoded, so any byte sequence, UTF-8 or not, survives a round trip through decode.
std::string encode(std::string_view path);

// The percent-decoded path of a "file" URL whose host is empty or "localhost"; query and fragment
// are ignored. None for text that is no valid URL, another scheme, a relative path or an encoded NUL.
std::optional<std::string> decode(std::string_view text);

// The path of the file URL held by a required key; a missing key, another type or a text that
// decode refuses fails with a DecodingError.
std::string requiredPath(const Json& object, std::string_view key);

// The path as a URL reports it: trailing slashes removed, except for the root itself.
std::string filePath(std::string_view path);

// The last path component: a folder's path ending in a slash gives the folder's name, the root
// gives "/", an empty path gives an empty text.
std::string lastPathComponent(std::string_view path);

} // namespace sorvik::FileURL
