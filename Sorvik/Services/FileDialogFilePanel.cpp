/*
 * Asks for a file or a save location with a modal Qt dialog. Both methods configure a dialog on
 * the stack, have `explain` add the message to its layout, and let `chosen` run it and turn the
 * selection into a path.
 */
#include "Sorvik/Services/FileDialogFilePanel.hpp"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace sorvik {

namespace {

// Qt's own dialog, so that the explanation can sit below the list.
void explain(QFileDialog& dialog, const QString& message) {
    // A native dialog would not show a label added to the Qt layout.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // If the layout is not a grid, the dialog still works, only without the explanation.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        auto* explanation = new QLabel(message, &dialog);
        explanation->setObjectName("filePanelMessage");
        explanation->setWordWrap(true);
        explanation->setTextFormat(Qt::PlainText);
        // Rows count from 0, so `rowCount()` is the first free one: with rows 0 to 3 the label
        // goes into row 4, across all columns.
        grid->addWidget(explanation, grid->rowCount(), 0, 1, grid->columnCount());
    }
}

std::optional<std::string> chosen(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Encodes the name as the file system expects, not as display text.
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

} // namespace

std::optional<std::string> FileDialogFilePanel::chooseFile(const QString& message, const QString& prompt) {
    QFileDialog dialog(nullptr, prompt, QDir::homePath());
    dialog.setObjectName("openFilePanel");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    explain(dialog, message);
    return chosen(dialog);
}

std::optional<std::string> FileDialogFilePanel::chooseSaveLocation(const QString& suggestedName,
                                                                   const QString& message) {
    QFileDialog dialog(nullptr, QString(), QDir::homePath());
    dialog.setObjectName("saveFilePanel");
    // Accepts a name that does not exist yet, as a new file needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(suggestedName);
    explain(dialog, message);
    return chosen(dialog);
}

} // namespace sorvik
