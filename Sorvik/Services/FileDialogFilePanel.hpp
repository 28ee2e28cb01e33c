// The file panels a user sees: modal file dialogs that open one file or choose a place to save one,
// with the reason for the question above their list.
#pragma once

#include "Sorvik/Services/FilePanel.hpp"

namespace sorvik {

class FileDialogFilePanel final : public FilePanel {
public:
    std::optional<std::string> chooseFile(const QString& message, const QString& prompt) override;
    std::optional<std::string> chooseSaveLocation(const QString& suggestedName,
                                                  const QString& message) override;
};

} // namespace sorvik
