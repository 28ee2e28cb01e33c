// The detail column: the screen of the selected section on the page background, with the banner
// laid over its top, and the inspector column beside the sections that have one while the model
// asks for it. Switching the section replaces the screen, so a screen's own state starts
// afresh; the model's controllers keep theirs.
#pragma once

#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/Components/BannerOverlay.hpp"

#include <QHBoxLayout>
#include <QWidget>
#include <memory>

namespace sorvik {

class DetailView : public QWidget {
    Q_OBJECT

public:
    explicit DetailView(AppModel& model, QWidget* parent = nullptr);

    // The screen of the selected section.
    QWidget& screen() { return *screen_; }
    BannerOverlay& banner() { return banner_; }
    // None while the inspector column is hidden.
    QWidget* inspector() { return inspector_.get(); }

    static constexpr int inspectorMinimumWidth = 280;
    static constexpr int inspectorIdealWidth = 320;
    static constexpr int inspectorMaximumWidth = 440;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showSection();
    void showInspector();

    AppModel& model_;
    QHBoxLayout row_;
    std::unique_ptr<QWidget> screen_;
    std::unique_ptr<QWidget> inspector_;
    BannerOverlay banner_;
};

} // namespace sorvik
