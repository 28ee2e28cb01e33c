/*
 * Stores a category's totals as a JSON object, reads them back, and hashes them.
 */
#include "SorvikCore/CategoryAggregate.hpp"

#include "SorvikCore/HashCombine.hpp"

namespace sorvik {

void to_json(Json& json, const CategoryAggregate& aggregate) {
    json = Json{{"category", aggregate.category},
                {"allocatedBytes", aggregate.allocatedBytes},
                {"logicalBytes", aggregate.logicalBytes},
                {"itemCount", aggregate.itemCount}};
}

void from_json(const Json& json, CategoryAggregate& aggregate) {
    json::requireObject(json, "CategoryAggregate");
    // Positional, in field order: the three figures share a type, so a swap would compile
    // unnoticed.
    aggregate = CategoryAggregate{
        json::required<FileCategory>(json, "category"), json::required<std::int64_t>(json, "allocatedBytes"),
        json::required<std::int64_t>(json, "logicalBytes"), json::required<std::int64_t>(json, "itemCount")};
}

} // namespace sorvik

std::size_t
std::hash<sorvik::CategoryAggregate>::operator()(const sorvik::CategoryAggregate& aggregate) const noexcept {
    // Covers the same four fields as the defaulted equality, so equal aggregates hash alike; a
    // field added to the struct belongs here too.
    return sorvik::hashValues(aggregate.category, aggregate.allocatedBytes, aggregate.logicalBytes,
                              aggregate.itemCount);
}
