// Whether a folder is a package (an application bundle, a library or document bundle and the like),
// judged from its name's extension alone.
#pragma once

#include <string_view>

namespace sorvik::PackageDetector {

// True for the known package extensions, in any letter case. Linux has no system registry of
// package types, so an extension outside the built-in table is not a package. Safe from any thread.
bool isPackage(std::string_view name);

} // namespace sorvik::PackageDetector
