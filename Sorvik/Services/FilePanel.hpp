// The modal questions "which file?" and "save where?": the knowledge controller asks them through
// this interface, so that tests can answer them.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace sorvik {

class FilePanel {
public:
    virtual ~FilePanel() = default;

    // Lets the user choose one existing file of any type; none when the user cancels.
    virtual std::optional<std::string> chooseFile(const QString& message, const QString& prompt) = 0;
    // Lets the user choose where to save a file, offering `suggestedName`; none when the user cancels.
    virtual std::optional<std::string> chooseSaveLocation(const QString& suggestedName,
                                                          const QString& message) = 0;
};

} // namespace sorvik
