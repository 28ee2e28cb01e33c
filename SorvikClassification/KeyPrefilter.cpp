/*
 * Each added key can only widen the accepted lengths and first bytes, so keys added earlier keep
 * passing.
 */
#include "SorvikClassification/KeyPrefilter.hpp"

#include <algorithm>

namespace sorvik {

void KeyPrefilter::add(std::string_view key) {
    if (key.empty()) {
        holdsEmpty_ = true;
        return;
    }
    shortest_ = std::min(shortest_, key.size());
    longest_ = std::max(longest_, key.size());
    firstBytes_.set(static_cast<unsigned char>(key.front()));
}

} // namespace sorvik
