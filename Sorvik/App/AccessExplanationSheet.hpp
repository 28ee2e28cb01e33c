// The sheet that explains, before the folder panel opens, why Sorvik asks for a folder and what it
// will and will not do with it. "Cancel" drops the request; "Choose Folder…" closes the sheet and
// hands the request to the model, which opens the panel.
#pragma once

#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/Components/SymbolLabel.hpp"
#include "Sorvik/Components/SymbolView.hpp"
#include "Sorvik/Services/AccessRequest.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace sorvik {

class AccessExplanationSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 480;

    AccessExplanationSheet(AppModel& model, AccessRequest request, QWidget* parent = nullptr);

    const AccessRequest& request() const { return request_; }
    QPushButton& cancelButton() { return cancel_; }
    QPushButton& chooseButton() { return choose_; }

private:
    void chooseFolder();

    AppModel& model_;
    const AccessRequest request_;
    QVBoxLayout column_;
    QHBoxLayout header_;
    SymbolView symbol_;
    QLabel title_;
    QLabel explanation_;
    QVBoxLayout reassurances_;
    std::array<SymbolLabel, 3> reassuranceLabels_;
    QHBoxLayout buttons_;
    QPushButton cancel_;
    QPushButton choose_;
};

} // namespace sorvik
