// The cleanup review of a user who accepted thousands of suggestions: the screens ask it, for every
// tile and row they paint, whether it holds the item.
#pragma once

#include "Sorvik/Controllers/CleanupController.hpp"

#include <memory>
#include <string>
#include <vector>

namespace sorvik::bench {

constexpr int reviewItems = 5000;

// A cache at the path, as a suggestion offers it: mostly safe, some that ask for a look and a few
// high-risk ones, by the index.
CleanupCandidate reviewCandidate(const std::string& path, int index);

// A review over an in-memory journal and a simulated Trash in `trash`, judging under `home`.
std::unique_ptr<CleanupController> reviewController(const std::string& home, const std::string& trash);

// Adds `reviewItems` items in one change: every `every`-th of `shown` (what the screen paints), and
// caches elsewhere under `home` for the rest.
void fillReview(CleanupController& cleanup, const std::vector<std::string>& shown, std::size_t every,
                const std::string& home);

} // namespace sorvik::bench
