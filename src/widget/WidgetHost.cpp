/*
 * Runs the widget's window: it shows the timeline's current entry, follows the chosen size and
 * handles clicks, drags, keys and the context menu. Size and place live in the settings. The menu
 * only writes the size setting, and an observer set up in the constructor does the resizing. Moves
 * go through place(), which notes the wanted position so that moveEvent can restore it.
 */
#include "widget/WidgetHost.h"

#include "kit/Canvas.h"
#include "kit/Dynamic.h"
#include "platform/Bundle.h"
#include "platform/DockWindow.h"
#include "widget/ConnectionWidgetView.h"
#include "widget/WidgetBrandBackground.h"

#include <QProcess>
#include <QScreen>

namespace pelorin {

namespace {

// Shared by the background, the card surface and the window's mask, which have to agree.
constexpr double cornerRadius = 22;
constexpr int screenMargin = 24;

const Setting<QString> familySetting{"family"};
const Setting<QString> renderingModeSetting{"renderingMode"};

// The reference points into the supportedFamilies table, so the menu can compare addresses to find
// the checked size. An unknown name, "huge" for example, gives medium.
const ConnectionWidget::Family& chosenFamily()
{
    const auto& families = ConnectionWidget::supportedFamilies;
    const auto chosen = std::ranges::find(families, familySetting.value(), &ConnectionWidget::Family::rawValue);
    return chosen != families.end() ? *chosen : families[size_t(WidgetFamily::medium)];
}

WidgetRenderingMode renderingMode()
{
    return renderingModeSetting.value() == "accented" ? WidgetRenderingMode::accented : WidgetRenderingMode::fullColor;
}

// The program is started detached, so it outlives the widget, and in the root directory, so it
// does not hold on to the widget's own.
void openApplication()
{
    QProcess::startDetached(Bundle::programPath(Bundle::Program::main), {ConnectionWidget::widgetURL},
                            QDir::rootPath());
}

// Until the first lookup has ended there is no entry, and a spinner is shown.
View content(const std::pair<std::optional<ConnectionEntry>, WidgetFamily>& shown)
{
    const auto& [entry, family] = shown;
    if (!entry)
        return Overlay{Spinner(22)};
    return View(ConnectionWidgetView{family, renderingMode(), *entry}).padding(16);
}

} // namespace

WidgetHost::WidgetHost() : Window(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint)
{
    setWindowTitle(ConnectionWidget::displayName);
    setWindowRole(ConnectionWidget::kind);
    setAccessibleDescription(ConnectionWidget::description);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt does not count a tool window among those whose closing ends the application. Without
    // this, "Remove Widget" would leave the process running.
    setAttribute(Qt::WA_QuitOnClose);
    setContextMenu(this, [this] { return menu(); });

    const bool isBranded = renderingMode() == WidgetRenderingMode::fullColor;
    setSurface(isBranded ? Surface() : Surface::card(cornerRadius));
    if (isBranded)
        setContent(WidgetBrandBackground(cornerRadius));
    setContent(Switch{[this] { return std::pair(m_timeline.entry.value(), chosenFamily().family); }, content});

    const Defaults& defaults = Defaults::standard();
    const QPoint corner = screen()->availableGeometry().topLeft() + QPoint(screenMargin, screenMargin);
    // Each coordinate falls back by itself to the corner. The place is set before the size is
    // observed, because resizeTo() fits the window to the screen from its current position.
    place({defaults.get<int>("x").value_or(corner.x()), defaults.get<int>("y").value_or(corner.y())});
    observe(this, [] { return chosenFamily().size; }, [this](QSize size) { resizeTo(size); });
}

void WidgetHost::resizeTo(QSize size)
{
    // The size comes first, since the mask and the fit to the screen are computed from it.
    setFixedSize(size);
    // Without a compositor, the corners would be black.
    QPainterPath outline;
    // A radius one less than the painted one leaves the mask just outside the drawn curve, so its
    // smooth edge is not cut.
    outline.addRoundedRect(rect(), cornerRadius - 1, cornerRadius - 1);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    keepOnScreen(pos());
}

void WidgetHost::keepOnScreen(QPoint topLeft)
{
    // The screen under the window's centre counts, and the window's present screen if the centre
    // is on none.
    const QScreen* holder = QGuiApplication::screenAt(QRect(topLeft, size()).center());
    const QRect room = (holder ? holder : screen())->availableGeometry();
    // QRect's right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a width
    // of 364 allows x up to 1556. The max is applied last, so a window larger than the room keeps
    // its top left corner visible.
    place({std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - width())),
           std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - height()))});
}

void WidgetHost::place(QPoint topLeft)
{
    m_place = topLeft;
    // Each new place earns one correction in moveEvent.
    m_hasAskedAgain = false;
    move(topLeft);
}

// Before Qt maps the window, so that the window manager reads the workspace with the rest.
void WidgetHost::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, not from show(). The call takes an X11
    // window, so other platforms skip it.
    if (!event->spontaneous() && QGuiApplication::platformName() == "xcb")
        showOnEveryWorkspace(winId());
    Window::showEvent(event);
}

// While the window manager frames the window, Qt may take its place in the frame, the origin, for its place on the
// screen; menus, resizing and assistive technology would then go by that. Asking once more corrects it. Other moves
// by the window manager, such as a drag with a modifier key, stand.
void WidgetHost::moveEvent(QMoveEvent* event)
{
    // The exchange stands last, so the one retry is spent only when the other conditions hold. It
    // calls move() and not place(), which would reset the flag and could go on for ever.
    if (event->spontaneous() && pos().isNull() && pos() != m_place && !std::exchange(m_hasAskedAgain, true))
        move(m_place);
}

void WidgetHost::rememberPlace() const
{
    Defaults::standard().set("x", x());
    Defaults::standard().set("y", y());
}

MenuItems WidgetHost::menu()
{
    MenuItems items;
    for (const ConnectionWidget::Family& family : ConnectionWidget::supportedFamilies) {
        // Capturing the family by reference is sound because the table lasts as long as the
        // program, unlike this function's locals.
        items.push_back({.title = family.title,
                         .action = [&family] { familySetting.setValue(family.rawValue); },
                         .isChecked = &family == &chosenFamily()});
    }
    items.push_back(MenuItem::divider());
    items.push_back({"Remove Widget", [this] { close(); }});
    return items;
}

void WidgetHost::mousePressEvent(QMouseEvent* event)
{
    m_grip = event->pos();
    m_isDragging = false;
}

void WidgetHost::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Once begun, a drag stays one even if the pointer returns to the grip. With a drag distance
    // of 10, a move of 6 across and 4 down starts it.
    m_isDragging = m_isDragging || (event->pos() - m_grip).manhattanLength() >= QApplication::startDragDistance();
    if (m_isDragging)
        place(event->globalPosition().toPoint() - m_grip);
}

void WidgetHost::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_isDragging)
        return openApplication();
    // Fitted to the screen first, so that rememberPlace() stores the corrected position.
    keepOnScreen(event->globalPosition().toPoint() - m_grip);
    rememberPlace();
}

void WidgetHost::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        openApplication();
    else
        Window::keyPressEvent(event);
}

} // namespace pelorin
