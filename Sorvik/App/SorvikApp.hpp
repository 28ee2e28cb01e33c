// The application's top level: the one model of the run, built from the environment before any
// window, the main window ("main"), and the About ("about") and settings ("settings") windows,
// dialogs of the main window, each a single window that is built when first opened and brought
// forward afterwards. While it
// holds the instance lock, a second start brings the main window forward.
#pragma once

#include "Sorvik/App/AboutView.hpp"
#include "Sorvik/App/AppModel.hpp"
#include "Sorvik/App/MainWindow.hpp"
#include "Sorvik/Components/FocusRing.hpp"
#include "Sorvik/Services/AppEnvironment.hpp"
#include "Sorvik/Services/InstanceChannel.hpp"

#include <QWidget>
#include <memory>

namespace sorvik {

class SorvikApp {
public:
    // The environment lives as long as the application.
    SorvikApp(std::unique_ptr<const AppEnvironment> environment, std::shared_ptr<Announcer> announcer,
              std::shared_ptr<FolderPanel> panel, std::shared_ptr<FilePanel> filePanel);

    AppModel& model() { return model_; }
    MainWindow& mainWindow() { return mainWindow_; }
    const FocusRing& focusRing() const { return focusRing_; }
    // Shows the window of an identifier and brings it forward; unknown identifiers are ignored.
    void openWindow(const QString& identifier);
    // None until first opened.
    QWidget* window(const QString& identifier);
    // Brings the main window forward at a second start's request, out of the taskbar if minimised;
    // the start's activation token lets the window system give it the focus.
    void activate(const QString& activationToken);

    // The application icon shipped with the resources.
    static QIcon applicationIcon();

private:
    std::unique_ptr<QWidget> makeAboutWindow();
    std::unique_ptr<QWidget> makeSettingsWindow();

    std::unique_ptr<const AppEnvironment> environment_;
    AppModel model_;
    MainWindow mainWindow_;
    // Children of the main window, so declared after it to be destroyed before it.
    std::unique_ptr<QWidget> about_;
    std::unique_ptr<QWidget> settings_;
    // None without the instance lock.
    std::unique_ptr<InstanceChannel> channel_;
    // Marks the control that the keyboard moved the focus to, in every window.
    FocusRing focusRing_;
};

} // namespace sorvik
