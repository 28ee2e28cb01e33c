// The folder panel a user sees: a modal file dialog that chooses one folder, shows no hidden files
// and explains above its list why it is asked.
#pragma once

#include "Sorvik/Services/FolderPanel.hpp"

namespace sorvik {

class FileDialogFolderPanel final : public FolderPanel {
public:
    std::optional<std::string> chooseFolder(const std::string& start, const QString& message,
                                            const QString& prompt) override;
};

} // namespace sorvik
