#include "Sorvik/App/SorvikApp.hpp"

#include "Sorvik/Knowledge/KnowledgeSettings.hpp"
#include "Sorvik/Services/Localized.hpp"
#include "Sorvik/Settings/SettingsView.hpp"
#include "SorvikCore/Resources.hpp"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>

namespace sorvik {

namespace {

void bringForward(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// A window of the application's own is a dialog of the main window: its child of the dialog type, which
// Qt makes transient for it, so that the window manager keeps the two together and lists only the main
// window. It opens centred on the main window within the main window's screen.
void placeOver(QWidget& window, MainWindow& main) {
    window.setParent(&main, Qt::Dialog);
    const auto* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    const auto available = screen->availableGeometry();
    // The frame is not known before the window is shown: the main window's allowance stands for it.
    QRect placed(QPoint(), window.size() + MainWindow::frameAllowance);
    placed.moveCenter(main.frameGeometry().center());
    const auto within = [](int start, int length, int first, int room) {
        return std::clamp(start, first, first + std::max(0, room - length));
    };
    window.move(within(placed.left(), placed.width(), available.left(), available.width()),
                within(placed.top(), placed.height(), available.top(), available.height()));
}

// Esc closes the window, as it does a dialog.
void closeOnEscape(QWidget& window) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window); // owned by the window
    QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
}

} // namespace

SorvikApp::SorvikApp(std::unique_ptr<const AppEnvironment> environment, std::shared_ptr<Announcer> announcer,
                     std::shared_ptr<FolderPanel> panel, std::shared_ptr<FilePanel> filePanel)
    : environment_(std::move(environment)),
      model_(*environment_, std::move(announcer), std::move(panel), std::move(filePanel)),
      mainWindow_(model_, [this](const QString& identifier) { openWindow(identifier); }) {
    if (const auto& lock = environment_->instanceLock) {
        channel_ = std::make_unique<InstanceChannel>(InstanceChannel::pathBeside(lock->path()));
        QObject::connect(channel_.get(), &InstanceChannel::activationRequested, channel_.get(),
                         [this](const QString& token) { activate(token); });
    }
}

void SorvikApp::activate(const QString& activationToken) {
    // Wayland hands the focus to the window that presents the token of the start the user made.
    if (!activationToken.isEmpty() && QGuiApplication::platformName() == "wayland")
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
    openWindow("main");
}

void SorvikApp::openWindow(const QString& identifier) {
    if (identifier == "main")
        return bringForward(mainWindow_);
    if (identifier == "about") {
        if (!about_) {
            about_ = makeAboutWindow();
            placeOver(*about_, mainWindow_);
        }
        return bringForward(*about_);
    }
    if (identifier == "settings") {
        if (!settings_) {
            settings_ = makeSettingsWindow();
            placeOver(*settings_, mainWindow_);
        }
        bringForward(*settings_);
    }
}

QWidget* SorvikApp::window(const QString& identifier) {
    if (identifier == "main")
        return &mainWindow_;
    if (identifier == "about")
        return about_.get();
    return identifier == "settings" ? settings_.get() : nullptr;
}

QIcon SorvikApp::applicationIcon() {
    const auto file = resources::path("icons/sorvik.svg");
    return file ? QIcon(QString::fromStdString(*file)) : QIcon();
}

std::unique_ptr<QWidget> SorvikApp::makeAboutWindow() {
    auto about = std::make_unique<AboutView>(environment_->configuration, model_.links());
    about->setWindowTitle(localized("About Sorvik"));
    // The window takes the size of its content and cannot be resized.
    about->layout()->setSizeConstraint(QLayout::SetFixedSize);
    about->adjustSize();
    closeOnEscape(*about);
    return about;
}

std::unique_ptr<QWidget> SorvikApp::makeSettingsWindow() {
    auto knowledgePane =
        std::make_unique<KnowledgeSettings>(model_.knowledge(), model_.settings(), model_.links(), model_);
    auto settings = std::make_unique<SettingsView>(model_.settings(), model_.links(), model_.permissions(),
                                                   model_.banners(), *environment_, std::move(knowledgePane));
    closeOnEscape(*settings);
    return settings;
}

} // namespace sorvik
