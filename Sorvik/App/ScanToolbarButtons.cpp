#include "Sorvik/App/ScanToolbarButtons.hpp"

#include "Sorvik/App/AppCommands.hpp"
#include "Sorvik/Components/PlainToolTip.hpp"
#include "Sorvik/Components/SystemSymbol.hpp"
#include "Sorvik/Services/Localized.hpp"

#include <QEvent>
#include <QStyle>

namespace sorvik {

namespace {

// The symbol of each menu entry, kept on the action so that a palette change can redraw it.
constexpr const char* symbolProperty = "symbolName";

} // namespace

ScanToolbarButtons::ScanToolbarButtons(AppModel& model, QWidget* parent)
    : QToolButton(parent), model_(model) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buildMenu();
    connect(this, &QToolButton::clicked, this, &ScanToolbarButtons::press);
    connect(&model_.scan(), &ScanController::phaseChanged, this, &ScanToolbarButtons::refresh);
    connect(&model_, &AppModel::selectedScopeKindChanged, this, &ScanToolbarButtons::refresh);
    connect(&model_.scan(), &ScanController::sessionChanged, this, &ScanToolbarButtons::refresh);
    refresh();
}

void ScanToolbarButtons::buildMenu() {
    menu_.setObjectName("toolbarScanMenu");
    const auto addKind = [this](ScanScopeKind kind) {
        auto* item = menu_.addAction(QString::fromStdString(title(kind)));
        item->setProperty(symbolProperty, QString::fromUtf8(symbolName(kind)));
        item->setObjectName("scan." + QString::fromUtf8(rawValue(kind)));
        connect(item, &QAction::triggered, this, [this, kind] { model_.startScan(kind); });
    };
    // Kinds whose folder this machine lacks (a Linux home has no Library) would only fail.
    for (const auto kind :
         {ScanScopeKind::home, ScanScopeKind::desktop, ScanScopeKind::documents, ScanScopeKind::downloads,
          ScanScopeKind::library, ScanScopeKind::developer, ScanScopeKind::applications})
        if (isOffered(kind, model_.environment().homeDirectory))
            addKind(kind);
    menu_.addSeparator();
    addKind(ScanScopeKind::startupDisk);
    menu_.addSeparator();
    auto* choose = menu_.addAction(localized("Choose Folder or Volume…"));
    choose->setProperty(symbolProperty, QString("folder.badge.plus"));
    choose->setObjectName("scan.chooseFolder");
    connect(choose, &QAction::triggered, this, [this] { model_.chooseFolderAndScan(); });
    // The menu is a window of its own and may take a new palette after the button: its symbols are
    // drawn again each time it opens.
    connect(&menu_, &QMenu::aboutToShow, this, &ScanToolbarButtons::refreshMenuSymbols);
    refreshMenuSymbols();
}

void ScanToolbarButtons::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    refresh();
    refreshMenuSymbols();
}

void ScanToolbarButtons::refreshMenuSymbols() {
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu_);
    for (auto* item : menu_.actions())
        if (const auto symbol = item->property(symbolProperty).toString(); !symbol.isEmpty())
            item->setIcon(SystemSymbol::tintedIcon(symbol.toStdString(), size, menu_, QPalette::WindowText));
}

void ScanToolbarButtons::refresh() {
    if (model_.scan().phase().isScanning()) {
        setObjectName("cancelScanButton");
        setText(localized("Cancel Scan"));
        setIcon(SystemSymbol::tintedIcon("stop.circle", iconSize().width(), *this, QPalette::ButtonText));
        setToolTip(text());
        setMenu(nullptr);
        setPopupMode(QToolButton::DelayedPopup);
    } else {
        setObjectName("toolbarScanButton");
        // After a chosen folder the button scans it again: the selected kind is not what is shown.
        const auto chosen = model_.chosenScopeToRescan();
        setText(chosen ? localized("Rescan “%@”", {chosen->displayName})
                       : localized("Scan ") + QString::fromStdString(title(model_.selectedScopeKind())));
        setIcon(SystemSymbol::tintedIcon("arrow.clockwise.circle", iconSize().width(), *this,
                                         QPalette::ButtonText));
        setToolTip(plainToolTip(text()));
        setMenu(&menu_);
        setPopupMode(QToolButton::MenuButtonPopup);
    }
    setAccessibleName(text());
}

void ScanToolbarButtons::press() {
    if (showsCancel())
        AppCommands::cancelScan(model_);
    else if (model_.chosenScopeToRescan())
        model_.rescanChosenScope();
    else
        model_.startScan();
}

} // namespace sorvik
