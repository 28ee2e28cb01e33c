// Answers the folder panel from a script, and remembers what it was asked.
#pragma once

#include "Sorvik/Services/FolderPanel.hpp"

#include <optional>
#include <string>

namespace sorvik {

class ScriptedFolderPanel final : public FolderPanel {
public:
    std::optional<std::string> answer;
    QString askedMessage;
    int asked = 0;

    std::optional<std::string> chooseFolder(const std::string&, const QString& message,
                                            const QString&) override {
        ++asked;
        askedMessage = message;
        return answer;
    }
};

} // namespace sorvik
