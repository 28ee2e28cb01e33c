#include "SorvikScanner/ExtendedAttributes.hpp"

#include <algorithm>
#include <sys/types.h>
#include <sys/xattr.h>

namespace sorvik::ExtendedAttributes {

std::vector<std::string> names(const std::string& path) {
    // The list may grow between the two calls; a second shortfall gives up rather than loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto size = ::llistxattr(path.c_str(), nullptr, 0);
        if (size <= 0)
            return {};
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const auto read = ::llistxattr(path.c_str(), buffer.data(), buffer.size());
        if (read < 0)
            continue;
        std::vector<std::string> result;
        std::size_t start = 0;
        while (start < static_cast<std::size_t>(read)) {
            const auto end = std::min(buffer.find('\0', start), static_cast<std::size_t>(read));
            if (end > start)
                result.push_back(buffer.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }
    return {};
}

std::optional<std::string> value(const std::string& path, const std::string& name, std::size_t limit) {
    const auto size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size <= 0 || static_cast<std::size_t>(size) > limit)
        return std::nullopt;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    // A value that grew past the buffer since the size was asked fails with ERANGE: no data.
    const auto read = ::lgetxattr(path.c_str(), name.c_str(), buffer.data(), buffer.size());
    if (read <= 0)
        return std::nullopt;
    buffer.resize(static_cast<std::size_t>(read));
    return buffer;
}

} // namespace sorvik::ExtendedAttributes
