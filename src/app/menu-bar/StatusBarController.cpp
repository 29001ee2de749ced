#include "app/menu-bar/StatusBarController.h"

#include "app/menu-bar/LabelImage.h"
#include "app/menu-bar/MenuBarPanel.h"
#include "app/menu-bar/Strip.h"
#include "app/menu-bar/Tray.h"
#include "infra-monitor/InfraMonitor.h"
#include "kit/CopyToast.h"
#include "platform/MainThread.h"
#include "platform/X11Connection.h"
#include "system/views/CPUPanel.h"
#include "system/views/MemoryPanel.h"
#include "system/views/SensorsPanel.h"

#include <QWindow>

#include <malloc.h>

namespace pelorin {

namespace {

// Window managers unmap the windows of the other workspaces.
bool isOnScreen(const QWidget* window)
{
    return window && window->windowHandle() && window->windowHandle()->isExposed();
}

// Other than the panel that is closing, which the window manager may still name.
bool hasActiveWindow(quintptr closing)
{
    const QWidget* active = QApplication::activeWindow();
    if ((active && active->isVisible()) || QGuiApplication::platformName() != "xcb")
        return true;
    const std::optional<quintptr> window = activeX11Window();
    return !window || (*window != 0 && *window != closing);
}

// Ends itself once its window, hidden with its workspace, is shown again.
class ComingBack : public QObject {
public:
    explicit ComingBack(QWindow* window) : QObject(window) { window->installEventFilter(this); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        if (!static_cast<QWindow*>(watched)->isExposed())
            m_hidden = true;
        else if (m_hidden)
            deleteLater();
        return false;
    }

    bool m_hidden = false;
};

QSet<StatusItemKind> enabledKinds()
{
    QSet<StatusItemKind> kinds;
    for (const StatusItemKind kind : allStatusItemKinds) {
        if (isEnabled(kind))
            kinds.insert(kind);
    }
    return kinds;
}

QStringList downMonitors()
{
    const InfraMonitor& infra = InfraMonitor::shared();
    QStringList names;
    for (const MonitorConfig& monitor : infra.monitors.value()) {
        if (infra.states.status(monitor.id) == MonitorStatus::down)
            names.append(monitor.displayName());
    }
    return names;
}

} // namespace

QString panelTitle(StatusItemKind kind)
{
    return std::array{"Network Panel", "Sensors Panel", "Memory Panel", "CPU Panel"}[size_t(kind)];
}

Shortcut panelShortcut(StatusItemKind kind)
{
    return command(Qt::Key(Qt::Key_1 + int(kind)));
}

QString panelOption(StatusItemKind kind)
{
    return std::array{"--network-panel", "--sensors-panel", "--memory-panel", "--cpu-panel"}[size_t(kind)];
}

StatusBarController::StatusBarController(Clock& clock, StatusSources sources)
    : m_clock(clock), m_sources(std::move(sources))
{
}

StatusBarController::~StatusBarController()
{
    delete m_panel;
    AppState::shared().statusItems = QSet<StatusItemKind>();
}

StatusBarController& StatusBarController::shared()
{
    // Never destroyed: its windows cannot outlive the application object.
    static auto* controller =
        new StatusBarController(Clock::system(), {NetworkMonitor::shared(), ProcessMonitor::shared(),
                                                  SystemMonitor::shared(), SensorMonitor::shared(), downMonitors});
    return *controller;
}

void StatusBarController::start()
{
    if (m_labelTimer.isRunning())
        return;
    auto* settings = new Observer(this, [this](Observer& observer) {
        observer.track([] {
            Defaults::standard().changes.track();
            AppState::shared().hasTemperatureSensor.value();
            menuBarIsDark();
        });
        m_labelKeys.clear();
        rebuildItems();
    });
    settings->react();
    watchTray(this, [this](bool isPresent) { moveItems(isPresent); });
    m_labelTimer.start([] { return AdaptiveTimer::screensAsleep() ? 30 : 1; }, [this] { refreshLabels(); });
}

void StatusBarController::rebuildItems()
{
    const QSet<StatusItemKind> kinds = enabledKinds();
    for (const StatusItemKind kind : AppState::shared().statusItems.value() - kinds) {
        if (m_panelKind == kind)
            closePanel();
        if (m_bar)
            m_bar->remove(kind);
        m_labelKeys.erase(kind);
    }
    AppState::shared().statusItems = kinds;
    refreshLabels();
}

void StatusBarController::refreshLabels()
{
    for (const StatusItemKind kind : allStatusItemKinds) {
        if (!m_bar || !hasStatusItem(kind))
            continue;
        const StatusLabel label = statusLabel(kind, m_sources);
        if (std::exchange(m_labelKeys[kind], label) != label)
            m_bar->show(kind, label, accessibilityLabel(kind, m_sources));
    }
}

void StatusBarController::moveItems(bool hasTray)
{
    AppState::shared().hasTray = hasTray;
    if (std::exchange(m_hasTray, hasTray) == hasTray && m_bar)
        return;
    closePanel();
    const MenuBar::Clicked onClick = [this](StatusItemKind kind) { clicked(kind); };
    const MenuBar::Moved onMove = [this](MenuBar::ItemPlaces places) { itemsMoved(places); };
    if (hasTray)
        m_bar = std::make_unique<Tray>(onClick, onMove);
    else
        m_bar = std::make_unique<Strip>(onClick, onMove);
    m_labelKeys.clear();
    refreshLabels();
    if (const auto kind = std::exchange(m_panelAsked, std::nullopt))
        openPanelByKey(*kind);
}

// A panel that stayed where its item was would be left beside nothing, or off a screen that shrank.
void StatusBarController::itemsMoved(MenuBar::ItemPlaces places)
{
    if (!m_panel)
        return;
    if (places == MenuBar::ItemPlaces::known)
        return m_panel->follow(m_bar->anchor(*m_panelKind));
    const quintptr closing = m_panel->internalWinId();
    closePanel();
    returnFocusIfFree(closing);
}

void StatusBarController::clicked(StatusItemKind kind)
{
    const bool wasOpen = hasJustClosedPanel(kind) || m_panelKind == kind;
    rememberFocus();
    closePanel();
    if (!wasOpen)
        openPanel(kind);
}

// A tray reports a click when the button comes up. By then the press has closed the panel, as any press outside does.
bool StatusBarController::hasJustClosedPanel(StatusItemKind kind)
{
    const auto press = std::exchange(m_outsideClick, std::nullopt);
    return press && press->kind == kind && m_clock.uptime() - press->time < 1.5 &&
           (QCursor::pos() - press->position).manhattanLength() < 12;
}

bool StatusBarController::openPanelByKey(StatusItemKind kind)
{
    if (!m_bar || !hasStatusItem(kind))
        return false;
    rememberFocus();
    closePanel();
    openPanel(kind);
    m_panel->focusFirstReading();
    return true;
}

void StatusBarController::openPanelAsked(StatusItemKind kind)
{
    if (openPanelByKey(kind))
        return;
    const char* name = std::array{"network", "sensors", "memory", "CPU"}[size_t(kind)];
    CopyToast::shared().show(QString("The %1 item is switched off in Settings").arg(name), "info.circle");
}

void StatusBarController::togglePanelByKey(StatusItemKind kind)
{
    if (m_panelKind == kind)
        return closePanel();
    // Until it is known whether there is a tray, the items have no place to hang a panel from.
    if (!m_bar && isEnabled(kind))
        m_panelAsked = kind;
    else
        openPanelByKey(kind);
}

// A panel that replaces another gives the focus back to where the first one took it from. Another program's window
// cannot be given it back, nor one on another workspace, which the window manager would switch to.
void StatusBarController::rememberFocus()
{
    QWidget* window = QApplication::activeWindow();
    if (!isOnScreen(window))
        m_earlierFocus = nullptr;
    else if (window != m_panel)
        m_earlierFocus = window->focusWidget() ? window->focusWidget() : window;
}

void StatusBarController::returnFocus()
{
    const QPointer<QWidget> focus = std::exchange(m_earlierFocus, nullptr);
    if (!focus || !focus->isVisible() || !isOnScreen(focus->window()))
        return;
    QWidget* window = focus->window();
    // The window gives the focus to the widget that had it; given again, it would lose its ring.
    if (window->focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
    if (auto* ours = dynamic_cast<Window*>(window))
        ours->bringForward();
    else
        window->activateWindow();
}

// A window that took the focus keeps it.
void StatusBarController::returnFocusIfFree(quintptr closedPanel)
{
    if (hasActiveWindow(closedPanel))
        m_earlierFocus = nullptr;
    else
        returnFocus();
}

// The window that had the focus stayed on the workspace that was left: it gets the focus back once that workspace is
// shown again, where the window manager gives it to none.
void StatusBarController::returnFocusOnComingBack(quintptr closedPanel)
{
    const QPointer<QWidget> focus = m_earlierFocus;
    if (!focus || !focus->window()->windowHandle())
        return;
    auto* comingBack = new ComingBack(focus->window()->windowHandle());
    connect(comingBack, &QObject::destroyed, this, [this, focus, closedPanel] {
        if (focus && m_earlierFocus == focus && !m_panel)
            returnFocusIfFree(closedPanel);
    });
}

void StatusBarController::openPanel(StatusItemKind kind)
{
    const auto dismiss = [this, kind](MenuPanel::Dismissal reason) {
        if (reason == MenuPanel::Dismissal::outsideClick && m_hasTray)
            m_outsideClick = {kind, QCursor::pos(), m_clock.uptime()};
        const quintptr closing = m_panel ? m_panel->internalWinId() : 0;
        closePanel();
        if (reason == MenuPanel::Dismissal::byKey)
            returnFocus();
        else if (reason == MenuPanel::Dismissal::focusMoved)
            returnFocusIfFree(closing);
        else if (reason == MenuPanel::Dismissal::workspaceChanged)
            returnFocusOnComingBack(closing);
        else
            m_earlierFocus = nullptr;
    };
    m_panel = new MenuPanel(panelContent(kind), m_bar->anchor(kind), dismiss);
    for (const StatusItemKind other : allStatusItemKinds)
        addShortcut(m_panel, panelShortcut(other), [this, other] { openPanelAsked(other); });
    // A panel is open for moments of the day, so its memory goes back to the system.
    connect(m_panel, &QObject::destroyed, this, [] { postToMainThread([] { malloc_trim(0); }); });
    m_panelKind = kind;
    m_panel->bringForward();
    m_bar->highlight(kind);
}

View StatusBarController::panelContent(StatusItemKind kind)
{
    switch (kind) {
    case StatusItemKind::network: return MenuBarPanel(m_sources, [this] { closePanel(); });
    case StatusItemKind::sensors: return SensorsPanel(m_sources.sensors);
    case StatusItemKind::memory: return MemoryPanel(m_sources.system);
    case StatusItemKind::cpu: return CPUPanel(m_sources.system);
    }
    Q_UNREACHABLE();
}

void StatusBarController::closePanel()
{
    if (!m_panel)
        return;
    m_panelKind.reset();
    m_bar->highlight(std::nullopt);
    retire(std::exchange(m_panel, nullptr));
}

} // namespace pelorin
