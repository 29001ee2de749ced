/*
 * Keeps a tray item for each kind shown, and a second one for the flag beside the network's. A
 * click first stores its position and then calls m_clicked, in that order because anchor() derives
 * the panel's place from it. When the screens change, the position is forgotten and the places are
 * reported as unknown.
 */
#include "app/menu-bar/Tray.h"

#include "app/menu-bar/SquareLabel.h"
#include "kit/FlagBadge.h"

#include <QScreen>
#include <QtEndian>

namespace pelorin {

namespace {

QString autosaveName(StatusItemKind kind)
{
    return "Pelorin." + rawValue(kind);
}

QString title(StatusItemKind kind)
{
    // Indexed by the enumerator's value, so the order must follow StatusItemKind.
    return std::array{"Pelorin Network", "Pelorin Sensors", "Pelorin Memory", "Pelorin CPU"}[size_t(kind)];
}

TrayIcon trayIcon(QImage image)
{
    // With four bytes to a pixel the rows have no padding, so the whole image can be converted as
    // one run. Big-endian order puts the bytes as alpha, red, green, blue. Only the width is
    // passed on, so the image must be square.
    image.convertTo(QImage::Format_ARGB32);
    QByteArray pixels(image.sizeInBytes(), Qt::Uninitialized);
    qToBigEndian<QRgb>(image.constBits(), pixels.size() / qsizetype(sizeof(QRgb)), pixels.data());
    return {image.width(), pixels};
}

// Some trays count in pixels, some in points, and some tell nothing.
QPoint clickPosition(QPoint reported)
{
    const QPoint pointer = QCursor::pos();
    // With the pointer at (900, 10) and a ratio of 2, a report of (1800, 20) is far off and is
    // halved to (900, 10), while (905, 12) is near enough for the pointer itself to be taken.
    const bool isAtPointer = reported.isNull() || (reported - pointer).manhattanLength() < 30;
    return isAtPointer ? pointer : reported / qApp->devicePixelRatio();
}

} // namespace

Tray::Tray(Clicked clicked, Moved moved)
    : m_clicked(std::move(clicked)), m_screens(ScreenChanges::Area::whole, [this, moved] {
          m_lastClick = {};
          moved(ItemPlaces::unknown);
      })
{
}

void Tray::show(StatusItemKind kind, const StatusLabel& label, const QString& accessibilityLabel)
{
    // The item is built on the first call only; later calls update it in place.
    TrayItem& item = m_items.try_emplace(kind, autosaveName(kind), title(kind), clickHandler(kind)).first->second;
    item.show(trayIcon(squareImage(label, qApp->devicePixelRatio())), accessibilityLabel);
    if (kind == StatusItemKind::network)
        showFlag(label.flag);
}

// The flag takes its slot before the country is known, which keeps it beside the rates.
void Tray::showFlag(const QString& flag)
{
    constexpr auto kind = StatusItemKind::network;
    if (!menuBarShowsFlag())
        return m_flag.reset();
    if (!m_flag)
        m_flag.emplace(autosaveName(kind) + "Flag", title(kind) + " Country", clickHandler(kind));
    m_flag->show(trayIcon(squareFlagImage(flag, qApp->devicePixelRatio())), FlagBadge::isoCode(flag).toUpper());
}

void Tray::remove(StatusItemKind kind)
{
    m_items.erase(kind);
    if (kind == StatusItemKind::network)
        m_flag.reset();
}

void Tray::highlight(std::optional<StatusItemKind> highlighted)
{
    for (auto& [kind, item] : m_items)
        item.setOpen(kind == highlighted);
    if (m_flag)
        m_flag->setOpen(highlighted == StatusItemKind::network);
}

// Trays do not tell where their items are. Before the first click, a panel opened by key stands at the top right.
QRect Tray::anchor(StatusItemKind) const
{
    if (m_lastClick.isNull()) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On a screen whose last column is 1919 and whose free area starts at 28, this is the
        // square from (1892, 0), flush with the right edge and just above the free area.
        return {screen.right() - 27, screen.top() - 28, 28, 28};
    }
    return {m_lastClick - QPoint(14, 14), QSize(28, 28)};
}

std::function<void(QPoint)> Tray::clickHandler(StatusItemKind kind)
{
    return [this, kind](QPoint reported) {
        m_lastClick = clickPosition(reported);
        m_clicked(kind);
    };
}

} // namespace pelorin
