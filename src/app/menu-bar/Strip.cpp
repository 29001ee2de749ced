/*
 * Shows the status items as a row in a window near the top right of the primary screen, and keeps
 * it in place as labels, screens and other panels change. A layout request leads through event()
 * to place(), which sets the geometry, reserves the band and then reports the place. reserveBand()
 * and tellPlace() compare with what they last acted on, so that the events place() itself causes
 * die out.
 */
#include "app/menu-bar/Strip.h"

#include "app/menu-bar/LabelImage.h"
#include "kit/Stacks.h"
#include "platform/DockWindow.h"
#include "platform/OtherPanels.h"

#include <QScreen>

namespace pelorin {

namespace {

constexpr int cornerRadius = 10;
constexpr QPoint itemPadding{7, 1};
// Short of the corner, as the status area of a menu bar is.
constexpr int rightInset = 120;

} // namespace

// A button drawn from a ready-made image. It acts on the press of the left or right mouse button
// and does not pass the press on to the base class; the clicked signal serves activation by other
// means, such as QAbstractButton::click().
class Strip::Item : public Pressable {
public:
    explicit Item(Action action) : m_action(std::move(action))
    {
        hoverFill = Tint::quaternary;
        setHighlighted(false);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, m_action);
    }

    void setHighlighted(bool isOn) { setSurface({isOn ? Tint::primary.opacity(0.14) : Tint::clear, 7}); }

    void setImage(const QImage& image)
    {
        m_image = image;
        // Sized in points, not pixels: an image of 96 by 44 pixels at a ratio of 2 measures 48 by
        // 22, which makes the item 62 by 24.
        setFixedSize(image.deviceIndependentSize().toSize() + 2 * QSize(itemPadding.x(), itemPadding.y()));
        update();
    }

private:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            m_action();
    }

    void paintEvent(QPaintEvent* event) override
    {
        Pressable::paintEvent(event);
        QPainter(this).drawImage(itemPadding, m_image);
    }

    Action m_action;
    QImage m_image;
};

Strip::Strip(const Clicked& clicked, Moved moved)
    : RoundedWindow(Qt::Window, cornerRadius, cornerRadius), m_moved(std::move(moved))
{
    // Together with WA_ShowWithoutActivating, this leaves the focus in the window where the user
    // is working.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // A panel of the desktop stands where the window manager puts panels, which is below a window that fills the
    // screen, such as a video or slides. Asked to stay on top, it would stand above those too.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle("Pelorin Strip");
    setProperty("isStatusBar", true);

    Row row;
    for (const StatusItemKind kind : allStatusItemKinds) {
        auto* item = m_items[kind] = new Item([clicked, kind] { clicked(kind); });
        // Every kind gets its item here, hidden until show(), so lookups in m_items find an entry
        // for each kind.
        row.add(View(item).visible(false));
    }
    setContent(row.spacing(0).padding(4, 2, 4, 3));

    const auto followScreen = [this](const QScreen* screen) {
        // A screen can become primary more than once, and the unique connection keeps it from
        // being connected twice. A former primary screen stays connected, but place() asks for the
        // current one.
        if (screen)
            connect(screen, &QScreen::availableGeometryChanged, this, &Strip::place, Qt::UniqueConnection);
        place();
    };
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, followScreen);
    if (QGuiApplication::platformName() == "xcb")
        m_otherPanels = std::make_unique<OtherPanels>([this] { place(); });
    followScreen(QGuiApplication::primaryScreen());
}

Strip::~Strip() = default;

void Strip::show(StatusItemKind kind, const StatusLabel& label, const QString& accessibilityLabel)
{
    Item& item = *m_items[kind];
    item.setImage(statusImage(label, devicePixelRatioF()));
    item.setAccessibleName(accessibilityLabel);
    if (!item.isHidden())
        return;
    item.show();
    // Posted rather than called, so that place() runs from the event loop, after the caller is
    // done with its other items.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void Strip::remove(StatusItemKind kind)
{
    m_items[kind]->hide();
}

void Strip::highlight(std::optional<StatusItemKind> highlighted)
{
    for (const auto& [kind, item] : m_items)
        item->setHighlighted(kind == highlighted);
}

QRect Strip::anchor(StatusItemKind kind) const
{
    const Item* item = m_items.at(kind);
    // Across, the rectangle is the item's; down, it is the whole strip's, so that a panel lines up
    // with the strip's edge and not with the item's.
    return {item->mapToGlobal(QPoint()).x(), y(), item->width(), height()};
}

bool Strip::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        place();
    // The window manager may have put the strip elsewhere than it asked.
    else if (event->type() == QEvent::Move)
        tellPlace();
    return RoundedWindow::event(event);
}

void Strip::place()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || std::ranges::all_of(m_items, [](const auto& entry) { return entry.second->isHidden(); }))
        return hide();
    const QRect area = screen->availableGeometry();
    const QSize size = sizeHint();
    // In an area 1920 wide that starts at 0, a strip of 300 gets its left edge at 1500.
    const int left = area.x() + area.width() - size.width() - rightInset;
    setGeometry({{left, top(screen, left, size.width())}, size});
    // Needs the geometry set just before, which it takes as the new band.
    reserveBand();
    setVisible(true);
    tellPlace();
}

void Strip::tellPlace()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const std::pair place{geometry(), screen ? screen->availableGeometry() : QRect()};
    // The free area is compared too, so a changed screen is told even if the strip stays put. With
    // this as the context, the call is dropped if the strip is destroyed first.
    if (std::exchange(m_toldPlace, place) != place)
        QTimer::singleShot(0, this, [this] { m_moved(ItemPlaces::known); });
}

int Strip::top(const QScreen* screen, int left, int width)
{
    const QRect area = screen->availableGeometry();
    const double scale = devicePixelRatioF();
    const std::optional<int> reserved =
        m_otherPanels
            ? m_otherPanels->reservedTop(internalWinId(), qFloor(left * scale), qCeil((left + width) * scale) - 1)
            : std::nullopt;
    if (reserved)
        return std::max(screen->geometry().top(), qCeil(*reserved / scale));
    // Once the window manager keeps the strip's band, the available area starts below it.
    return area.top() == m_band.bottom() + 1 ? m_band.top() : area.top();
}

void Strip::reserveBand()
{
    // The comparison also stores the new band. On platforms other than xcb it is not reached, so
    // m_band stays null there.
    if (QGuiApplication::platformName() != "xcb" || std::exchange(m_band, geometry()) == geometry())
        return;
    const double scale = devicePixelRatioF();
    reserveTopOfScreen(winId(), QRect(m_band.topLeft() * scale, m_band.size() * scale));
}

} // namespace pelorin
