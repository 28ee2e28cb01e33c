// Lexical operations on POSIX paths held as text: the system's one notion of path identity
// (normalisation) and containment at a "/" boundary, case-insensitive or exact. Nothing here touches the file
// system or normalises its inputs unless it says so. Lengths and positions count user-perceived
// characters; ASCII paths take a byte-wise road that allocates nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvik::PathUtilities {

// Runs of "/" collapsed, "." dropped, ".." removing the component before it (and never kept, not
// even at the start of a relative path), no trailing "/". An absolute path stays absolute ("/" when
// everything cancels); the empty path stays empty. No "~" expansion, no links, no case change.
std::string normalize(std::string_view path);
// Whether normalize would give the path back unchanged; allocates nothing.
bool isNormalized(std::string_view path);

// True when the path is the ancestor or lies below it, letters compared without regard to case and
// the boundary at a "/". The ancestor "/" contains every absolute path (and the empty one).
bool isInside(std::string_view path, std::string_view ancestor);

// isInside, and the two are not the same ignoring case.
bool isStrictlyInside(std::string_view path, std::string_view ancestor);

// Containment for whatever decides what is counted or moved: Linux file systems tell "/a/B" from
// "/a/b", so the bytes are compared exactly, with the boundary at a "/". Both paths normalised.
bool isInsideExactly(std::string_view path, std::string_view ancestor);
// isInsideExactly, and the two differ.
bool isStrictlyInsideExactly(std::string_view path, std::string_view ancestor);

// The components of the path below the base, in the path's own letter case (empty for the base
// itself), or none when the path is not inside the base.
std::optional<std::vector<std::string>> relativeComponents(std::string_view path, std::string_view base);

// The last component, trailing slashes ignored: "/" for the root (or only slashes), the whole text
// when it has no "/". Allocates nothing.
std::string_view lastComponent(std::string_view path);

// "/component" below "/", else "parent/component".
std::string appendingComponent(std::string_view component, std::string_view parent);

// The lower-cased text after the name's last "."; empty when there is none or it is the name's first
// character.
std::string lowercasedExtension(std::string_view name);

} // namespace sorvik::PathUtilities
