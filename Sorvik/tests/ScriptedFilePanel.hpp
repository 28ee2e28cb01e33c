// Answers the file panels from a script, and remembers what they were asked.
#pragma once

#include "Sorvik/Services/FilePanel.hpp"

#include <optional>
#include <string>

namespace sorvik {

// A test sets the two answers first, then reads the counters and captured texts. Both choosers
// write the same askedMessage, so a later call of either kind replaces the earlier text. An answer
// left unset comes back as nullopt.
class ScriptedFilePanel final : public FilePanel {
public:
    std::optional<std::string> fileAnswer;
    std::optional<std::string> saveAnswer;
    QString askedMessage;
    QString suggestedName;
    int filesAsked = 0;
    int savesAsked = 0;

    std::optional<std::string> chooseFile(const QString& message, const QString&) override {
        ++filesAsked;
        askedMessage = message;
        return fileAnswer;
    }
    std::optional<std::string> chooseSaveLocation(const QString& name, const QString& message) override {
        ++savesAsked;
        suggestedName = name;
        askedMessage = message;
        return saveAnswer;
    }
};

} // namespace sorvik
