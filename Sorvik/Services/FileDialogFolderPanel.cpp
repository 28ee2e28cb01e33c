/*
 * Asks for one folder with a modal Qt dialog, converting the path from file system bytes on the
 * way in and back on the way out.
 */
#include "Sorvik/Services/FileDialogFolderPanel.hpp"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace sorvik {

std::optional<std::string>
FileDialogFolderPanel::chooseFolder(const std::string& start, const QString& message, const QString& prompt) {
    QFileDialog dialog(nullptr, prompt, QFile::decodeName(start.c_str()));
    dialog.setObjectName("folderPanel");
    dialog.setFileMode(QFileDialog::Directory);
    // Qt's own dialog, so that the explanation can sit above the list.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    // Without a grid layout the explanation is left out and the choice still works.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        auto* explanation = new QLabel(message, &dialog);
        explanation->setObjectName("folderPanelMessage");
        explanation->setWordWrap(true);
        // Shows the message literally, even if it contains markup.
        explanation->setTextFormat(Qt::PlainText);
        // The row index equals the row count, so the label gets a new row and displaces no
        // existing widget.
        grid->addWidget(explanation, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

} // namespace sorvik
