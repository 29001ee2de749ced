/*
 * Subscribes to signals of the application and of its screens, both those present at the start and
 * those that come later, and turns them into one delayed call of the given function.
 */
#include "kit/ScreenChanges.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace pelorin {

ScreenChanges::ScreenChanges(Area area, std::function<void()> changed) : m_area(area), m_changed(std::move(changed))
{
    for (const QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](const QScreen* screen) {
        follow(screen);
        tellLater();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenChanges::tellLater);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &ScreenChanges::tellLater);
}

void ScreenChanges::follow(const QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenChanges::tellLater);
    if (m_area == Area::available)
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreenChanges::tellLater);
}

void ScreenChanges::tellLater()
{
    // Three signals in one turn start one timer. The flag is cleared before the call, so a change
    // made during it starts another.
    if (std::exchange(m_isPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_isPending = false;
        m_changed();
    });
}

} // namespace pelorin
