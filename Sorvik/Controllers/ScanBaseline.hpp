// The earlier scan that a new scan's progress is estimated against: the newest completed scan of
// the same root.
#pragma once

#include "SorvikCore/ScanSession.hpp"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvik::ScanBaseline {

// How many of the newest sessions are looked at.
inline constexpr std::size_t candidates = 10;

// The first session of `recent` (newest first) that is completed and whose normalised root equals
// the normalised `rootPath` exactly, letter case included; none when there is no such session.
std::optional<ScanSession> choose(const std::vector<ScanSession>& recent, std::string_view rootPath);

} // namespace sorvik::ScanBaseline
