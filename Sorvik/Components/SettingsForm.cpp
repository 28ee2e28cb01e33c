#include "Sorvik/Components/SettingsForm.hpp"

namespace sorvik {

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    sections_.setContentsMargins(20, 18, 20, 18);
    sections_.setSpacing(18);
    // Sections keep their own height; the space left over stays below the last one.
    sections_.addStretch(1);
    column_.setLayout(&sections_);
    setWidget(&column_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column draws nothing, so the pane's background shows through.
    column_.setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void SettingsForm::addSection(SettingsSection& section) {
    sections_.insertWidget(sections_.count() - 1, &section);
}

} // namespace sorvik
