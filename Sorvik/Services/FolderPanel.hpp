// The modal question "which folder may Sorvik read?": the permissions controller asks it through
// this interface, so that tests can answer it.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace sorvik {

class FolderPanel {
public:
    virtual ~FolderPanel() = default;

    // Lets the user choose one folder, starting in `start`; none when the user cancels.
    virtual std::optional<std::string> chooseFolder(const std::string& start, const QString& message,
                                                    const QString& prompt) = 0;
};

} // namespace sorvik
