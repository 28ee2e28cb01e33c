// The error of every JSON reader: a missing key, a value of the wrong type or a text that names no case.
#pragma once

#include <stdexcept>
#include <string>

namespace sorvik {

class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace sorvik
