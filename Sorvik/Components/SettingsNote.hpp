// The explanatory note under a settings control: a caption in the secondary style, wrapping over as
// many lines as it needs.
#pragma once

#include "Sorvik/Components/ThemedLabel.hpp"

namespace sorvik {

class SettingsNote : public ThemedLabel {
    Q_OBJECT

public:
    explicit SettingsNote(const QString& text, QWidget* parent = nullptr);
};

} // namespace sorvik
