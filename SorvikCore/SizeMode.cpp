/*
 * Gives a size mode its title and its JSON form; the titles test only for logical, so any other
 * mode is shown as the size on disk.
 */
#include "SorvikCore/SizeMode.hpp"

#include "SorvikCore/L10n.hpp"

namespace sorvik {

std::string_view titleKey(SizeMode mode) {
    return mode == SizeMode::logical ? "sizeMode.logical" : "sizeMode.allocated";
}

std::string title(SizeMode mode) {
    return L10n::string(titleKey(mode), mode == SizeMode::logical ? "Logical size" : "Size on disk");
}

void to_json(Json& json, SizeMode mode) {
    json = rawValue(mode);
}

void from_json(const Json& json, SizeMode& mode) {
    mode = sizeModeTable.decode(json::decode<std::string>(json));
}

} // namespace sorvik
