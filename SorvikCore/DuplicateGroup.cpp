/*
 * Derives the sizes, the choice of copies and the advice for one duplicate group from its list of
 * copies. The storage key is the base: counting its distinct values gives the number of separate
 * storages, on which both the reclaimable bytes and the recommendation rest, so that hard links
 * and clones are not presented as space to gain. Nothing is cached, so a change to `copies` shows
 * in the next call.
 */
#include "SorvikCore/DuplicateGroup.hpp"

#include "SorvikCore/L10n.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace sorvik {

namespace {

// Real sizes and copy counts never reach the limit; saturating keeps a forged group defined.
std::int64_t saturatingProduct(std::int64_t size, std::int64_t count) {
    std::int64_t product = 0;
    // The builtin returns true on overflow. The sign of `size` alone then picks the limit, because
    // both callers pass a count that is not negative.
    if (__builtin_mul_overflow(size, count, &product))
        return size < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return product;
}

// The first copy that no later copy beats: `beats(a, b)` says date a strictly wins over date b.
template <class Beats>
std::optional<DuplicateCopy> firstWinner(const std::vector<DuplicateCopy>& copies, Beats beats) {
    if (copies.empty())
        return std::nullopt;
    // The loop compares the first copy with itself once, which changes nothing because a win must
    // be strict. Equal dates keep the earlier copy for the same reason.
    const DuplicateCopy* choice = &copies.front();
    for (const auto& copy : copies)
        if (beats(copy.modifiedAt, choice->modifiedAt))
            choice = &copy;
    return *choice;
}

} // namespace

std::string DuplicateGroup::storageKey(const DuplicateCopy& copy) {
    // The letter keeps the two kinds of number apart: content identifier 7 gives "c7" and file
    // identifier 7 gives "f7", which must not count as one storage.
    if (copy.contentIdentifier)
        return "c" + std::to_string(*copy.contentIdentifier);
    return "f" + std::to_string(copy.fileIdentifier);
}

std::int64_t DuplicateGroup::distinctStorageCount() const {
    std::unordered_set<std::string> keys;
    for (const auto& copy : copies)
        keys.insert(storageKey(copy));
    return static_cast<std::int64_t>(keys.size());
}

std::int64_t DuplicateGroup::totalBytes() const {
    // Counts every copy at full size, shared storage or not.
    return saturatingProduct(fileSize, copyCount());
}

std::int64_t DuplicateGroup::reclaimableBytes() const {
    const auto storages = distinctStorageCount();
    // One storage has to stay. With a file size of 100 and keys f5, f5 and f9 there are two
    // storages, so 100 bytes can be freed while the total is 300. The test also keeps an empty
    // group from giving a negative count.
    return storages < 2 ? 0 : saturatingProduct(fileSize, storages - 1);
}

std::optional<DuplicateCopy> DuplicateGroup::oldestCopy() const {
    return firstWinner(copies, [](const std::optional<Date>& date, const std::optional<Date>& choice) {
        // An undated copy never wins, and a dated one beats an undated choice. For undated, 2020,
        // 2019 the choice moves to 2020 and then to 2019; if no copy has a date, the first is
        // returned.
        return date && (!choice || *date < *choice);
    });
}

std::optional<DuplicateCopy> DuplicateGroup::newestCopy() const {
    return firstWinner(copies, [](const std::optional<Date>& date, const std::optional<Date>& choice) {
        return date && (!choice || *date > *choice);
    });
}

bool DuplicateGroup::hasSharedFileIdentifiers() const {
    std::unordered_set<std::uint64_t> identifiers;
    for (const auto& copy : copies)
        identifiers.insert(copy.fileIdentifier);
    // The set is smaller than the list exactly when an identifier repeats. Content identifiers are
    // not looked at, so clones with file identifiers of their own do not count here.
    return identifiers.size() < copies.size();
}

bool DuplicateGroup::hasSensitiveCopy() const {
    return std::any_of(copies.begin(), copies.end(),
                       [](const DuplicateCopy& copy) { return copy.isInSensitiveLocation; });
}

std::string DuplicateGroup::recommendation() const {
    // Comes first because advice on which copy to keep is pointless when removal frees nothing. An
    // empty group, with a count of 0, also ends here.
    if (distinctStorageCount() <= 1)
        return L10n::string("duplicates.recommendation.shared",
                            "These entries share the same storage (hard links or clones). Removing one will "
                            "not free space.");
    // Goes before the general advice, so one sensitive copy is enough to replace "keep one" with a
    // manual review.
    if (hasSensitiveCopy())
        return L10n::string("duplicates.recommendation.sensitive.linux",
                            "Some copies are inside application folders or package-managed folders. Review "
                            "manually; tools may expect every copy.");
    return L10n::string("duplicates.recommendation.keepOne",
                        "Keep one copy (usually the one in the place you expect to find it) and review the "
                        "others. Sorvik never removes duplicates automatically.");
}

void to_json(Json& json, const DuplicateGroup& group) {
    // The derived figures are not stored; they are worked out again from these three fields after
    // reading.
    json = Json{{"id", group.id}, {"fileSize", group.fileSize}, {"copies", group.copies}};
}

void from_json(const Json& json, DuplicateGroup& group) {
    json::requireObject(json, "DuplicateGroup");
    group = DuplicateGroup{
        .id = json::required<std::string>(json, "id"),
        .fileSize = json::required<std::int64_t>(json, "fileSize"),
        .copies = json::required<std::vector<DuplicateCopy>>(json, "copies"),
    };
}

} // namespace sorvik
