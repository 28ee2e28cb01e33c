// The user's verdicts on explanations, kept in one JSON file ("feedback.json" in the data folder):
// read once, held in memory and rewritten whole on every change, at most 500 records, oldest
// first. One mutex runs the calls one at a time.
#pragma once

#include "SorvikCore/FeedbackRepository.hpp"
#include "SorvikPersistence/StoredDocument.hpp"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace sorvik {

class JSONFileFeedbackRepository final : public FeedbackRepository {
public:
    static constexpr std::size_t maximumRecords = 500;
    static constexpr std::size_t sizeLimit = 16 * 1024 * 1024;

    // "feedback.json" in StoredFile::dataFolderPath, beside the database.
    static std::string defaultFileURL();

    // Nothing touches the file system until the first call.
    explicit JSONFileFeedbackRepository(std::string path);

    // Empty when there is no file, and when the file cannot be read or decoded: such a file is
    // moved aside before the next change is written.
    std::vector<ClassificationFeedback> allFeedback() override;
    // The changing calls keep the new list in memory first, then throw std::system_error when the
    // file cannot be written, or moved aside, or a text cannot be encoded (not UTF-8).
    void recordFeedback(const ClassificationFeedback& feedback) override;
    void removeFeedback(const Uuid& id) override;
    // Writes the empty list, then deletes the file: no file is left.
    void removeAllFeedback() override;

    // Where an unreadable feedback file was moved before a change replaced it.
    std::optional<std::string> movedAsideFile();

private:
    std::vector<ClassificationFeedback>& load();
    void write(std::vector<ClassificationFeedback> list);

    std::mutex mutex_;
    StoredDocument document_;
    std::optional<std::vector<ClassificationFeedback>> cache_;
};

} // namespace sorvik
