/*
 * Runs df for a path, skips the heading line and reads the three byte counts below it in the order
 * the columns were requested; a failed run or unreadable number gives nullopt.
 */
#include "SorvikTestSupport/DiskFree.hpp"

#include "SorvikTestSupport/ExternalTool.hpp"

#include <sstream>

namespace sorvik {

std::optional<DiskFree> DiskFree::of(const std::string& path) {
    const auto result = externalTool::run({"df", "-B1", "--output=size,used,avail", path});
    if (!result.succeeded())
        return std::nullopt;
    std::istringstream lines(result.output);
    std::string heading;
    std::getline(lines, heading);
    DiskFree figures;
    if (!(lines >> figures.size >> figures.used >> figures.available))
        return std::nullopt;
    return figures;
}

} // namespace sorvik
