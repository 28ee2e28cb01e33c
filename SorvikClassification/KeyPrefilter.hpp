// A quick test in front of a lookup by name: the lengths and first bytes of a set of keys, so that
// most names that are none of the keys are turned away before they are hashed. It never turns away
// a key of the set.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>

namespace sorvik {

class KeyPrefilter {
public:
    void add(std::string_view key);
    // False only when the text is none of the keys added.
    bool mayHold(std::string_view text) const {
        if (text.empty())
            return holdsEmpty_;
        return text.size() >= shortest_ && text.size() <= longest_ &&
               firstBytes_.test(static_cast<unsigned char>(text.front()));
    }

private:
    std::size_t shortest_ = std::string_view::npos;
    std::size_t longest_ = 0;
    std::bitset<256> firstBytes_;
    bool holdsEmpty_ = false;
};

} // namespace sorvik
