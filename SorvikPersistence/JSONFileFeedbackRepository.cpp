/*
 * Serves the feedback list from a cache that is filled from the document on first use. The calls
 * on a repository take the mutex, and load and write count on it being held, since neither locks.
 * A changing call edits a copy of the cached list and passes it to write, which replaces the cache
 * and then encodes the whole list for the document. Only the date differs from the record's own
 * JSON form, so both directions convert it on the JSON object.
 */
#include "SorvikPersistence/JSONFileFeedbackRepository.hpp"

#include "SorvikCore/PathUtilities.hpp"
#include "SorvikCore/StoredFile.hpp"
#include "SorvikCore/Text.hpp"
#include "SorvikPersistence/Iso8601.hpp"

#include <system_error>

namespace sorvik {

namespace {

// The record's own JSON form with its date in ISO 8601, as the file holds it.
Json encode(const std::vector<ClassificationFeedback>& list) {
    Json array = Json::array();
    for (const auto& feedback : list) {
        Json object = feedback;
        const auto date = Iso8601::format(feedback.createdAt);
        if (!date)
            throw std::system_error(std::make_error_code(std::errc::value_too_large),
                                    "feedback: a date outside the years 0000 to 9999");
        object["createdAt"] = *date;
        array.push_back(std::move(object));
    }
    return array;
}

std::vector<ClassificationFeedback> decode(const Json& array) {
    if (!array.is_array())
        throw DecodingError("feedback: expected an array");
    std::vector<ClassificationFeedback> list;
    // Taken by value, because the date is replaced inside the object before the record is decoded
    // from it.
    for (auto object : array) {
        json::requireObject(object, "ClassificationFeedback");
        const auto found = object.find("createdAt");
        // A missing or null date is passed on as it is, for the record's own decoding to judge; a
        // number or other type is refused below.
        if (found != object.end() && found->is_string()) {
            const auto date = Iso8601::parse(found->get<std::string>());
            if (!date)
                throw DecodingError("key \"createdAt\": not an ISO 8601 date");
            *found = *date;
        } else if (found != object.end() && !found->is_null()) {
            throw DecodingError("key \"createdAt\": expected a text");
        }
        list.push_back(object.get<ClassificationFeedback>());
    }
    return list;
}

} // namespace

std::string JSONFileFeedbackRepository::defaultFileURL() {
    return PathUtilities::appendingComponent("feedback.json", StoredFile::dataFolderPath());
}

JSONFileFeedbackRepository::JSONFileFeedbackRepository(std::string path)
    : document_(std::move(path), sizeLimit) {}

std::vector<ClassificationFeedback> JSONFileFeedbackRepository::allFeedback() {
    const std::lock_guard lock(mutex_);
    return load();
}

void JSONFileFeedbackRepository::recordFeedback(const ClassificationFeedback& feedback) {
    const std::lock_guard lock(mutex_);
    // A copy: load returns a reference to the cache, which keeps the old list until write replaces
    // it.
    auto list = load();
    // A new verdict replaces the stored one for the same pattern and rule, and goes to the end as
    // the newest.
    std::erase_if(list, [&](const ClassificationFeedback& stored) {
        return text::canonicallyEqual(stored.genericPattern, feedback.genericPattern) &&
               text::canonicallyEqual(stored.ruleIdentifier, feedback.ruleIdentifier);
    });
    list.push_back(feedback);
    // Drops from the front, where the oldest are: with 501 records, end() - 500 is the second one,
    // so just the first goes.
    if (list.size() > maximumRecords)
        list.erase(list.begin(), list.end() - maximumRecords);
    write(std::move(list));
}

void JSONFileFeedbackRepository::removeFeedback(const Uuid& id) {
    const std::lock_guard lock(mutex_);
    auto list = load();
    std::erase_if(list, [&](const ClassificationFeedback& stored) { return stored.id == id; });
    write(std::move(list));
}

void JSONFileFeedbackRepository::removeAllFeedback() {
    const std::lock_guard lock(mutex_);
    // Loading first finds a damaged file, which the write moves aside rather than deleting it.
    load();
    write({});
    document_.remove();
}

std::optional<std::string> JSONFileFeedbackRepository::movedAsideFile() {
    const std::lock_guard lock(mutex_);
    return document_.movedAside();
}

std::vector<ClassificationFeedback>& JSONFileFeedbackRepository::load() {
    if (cache_)
        return *cache_;
    // Set before reading, so that after a missing or damaged file the empty list counts as loaded
    // and later calls do not read again.
    cache_.emplace();
    const auto bytes = document_.read();
    if (!bytes)
        return *cache_;
    // The cache is assigned only once the whole array is decoded, so one bad record leaves the
    // list empty, not half filled.
    try {
        *cache_ = decode(json::parse(*bytes));
    } catch (const DecodingError&) {
        document_.markDamaged();
    } catch (const Json::exception&) {
        document_.markDamaged();
    }
    return *cache_;
}

void JSONFileFeedbackRepository::write(std::vector<ClassificationFeedback> list) {
    cache_ = std::move(list);
    std::string bytes;
    try {
        // dump throws on text that is not UTF-8; the catch turns that into the std::system_error
        // callers expect.
        bytes = encode(*cache_).dump(2);
    } catch (const Json::exception& error) {
        throw std::system_error(std::make_error_code(std::errc::illegal_byte_sequence), error.what());
    }
    document_.write(bytes);
}

} // namespace sorvik
