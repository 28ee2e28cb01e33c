// Starts Sorvik: the environment (one instance per user), the model and the main window.
#include "Sorvik/App/SorvikApp.hpp"
#include "Sorvik/Services/AccessibilityAnnouncer.hpp"
#include "Sorvik/Services/FileDialogFilePanel.hpp"
#include "Sorvik/Services/FileDialogFolderPanel.hpp"
#include "Sorvik/Services/InstanceChannel.hpp"
#include "SorvikCore/L10n.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

bool bringRunningInstanceForward() {
    try {
        return sorvik::InstanceChannel::requestActivation(
            sorvik::InstanceChannel::pathBeside(sorvik::InstanceLock::defaultPath()),
            qEnvironmentVariable("XDG_ACTIVATION_TOKEN"));
    } catch (const std::system_error&) {
        return false; // the data folder went away: the refusal below still tells the user
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Sorvik");
    QApplication::setDesktopFileName("sorvik");
    QApplication::setWindowIcon(sorvik::SorvikApp::applicationIcon());

    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::unique_ptr<const sorvik::AppEnvironment> environment;
    try {
        environment = sorvik::AppEnvironment::make(arguments);
    } catch (const sorvik::AppEnvironment::AlreadyRunning& error) {
        // The running instance brings its window forward: that is what this start was for.
        if (bringRunningInstanceForward()) {
            std::cerr << sorvik::L10n::string("app.broughtForward",
                                              "Sorvik is already running; its window was brought forward.")
                      << '\n';
            return EXIT_SUCCESS;
        }
        std::cerr << error.what() << '\n';
        if (QGuiApplication::platformName() != "offscreen")
            QMessageBox::warning(nullptr, "Sorvik", QString::fromUtf8(error.what()));
        return EXIT_FAILURE;
    }

    sorvik::SorvikApp app(std::move(environment), std::make_shared<sorvik::AccessibilityAnnouncer>(),
                          std::make_shared<sorvik::FileDialogFolderPanel>(),
                          std::make_shared<sorvik::FileDialogFilePanel>());
    app.openWindow("main");
    // The start-up check of the build: quit after the first turn of the loop, failing when the
    // window did not show.
    if (qEnvironmentVariableIsSet("SORVIK_QUIT_AFTER_LAUNCH"))
        QTimer::singleShot(0, &application, [&app] {
            QApplication::exit(app.mainWindow().isVisible() ? EXIT_SUCCESS : EXIT_FAILURE);
        });
    return QApplication::exec();
}
