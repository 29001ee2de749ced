/*
 * Finds the icon for a process and keeps each result in a cache for the life of the program. In
 * demo mode a known sample name gets a drawn tile. Otherwise the process's application is looked
 * up and its icon name resolved through the theme or a file. A drawn terminal tile stands in when
 * either step finds nothing.
 */
#include "kit/ProcessIcon.h"

#include "core/SharedSuite.h"
#include "kit/Symbol.h"
#include "platform/RunningApplication.h"

#include <QPainter>

namespace pelorin {

namespace {

QIcon tileIcon(const QString& symbol, Tint tint)
{
    QIcon icon;
    // Drawn afresh at each size, so that small icons aren't scaled down from a large one.
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paintIconTile(painter, symbol, pixmap.rect(), tint);
        // Painting has to end before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon themeIcon(const QString& name)
{
    // An icon name may be an absolute path. A missing file gives a null icon, which processIcon()
    // tests for.
    if (name.startsWith('/'))
        return QFile::exists(name) ? QIcon(name) : QIcon();
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QString loose = "/usr/share/pixmaps/" + name + ".png";
    return QFile::exists(loose) ? QIcon(loose) : QIcon();
}

// Never destroyed: icons must not outlive the application object by way of a static destructor.
QIcon cached(const QString& key, const std::function<QIcon()>& make)
{
    static auto& icons = *new QHash<QString, QIcon>;
    // Null icons are kept too, so a failed search isn't repeated, and an icon installed later
    // isn't noticed. Callers prefix their keys, so a theme icon and a demo icon of the same name
    // stay apart.
    if (!icons.contains(key))
        icons.insert(key, make());
    return icons[key];
}

} // namespace

QIcon genericProcessIcon()
{
    return cached("generic", [] { return tileIcon("terminal", Tint::gray); });
}

std::optional<QIcon> demoAppIcon(const QString& name)
{
    static const QHash<QString, std::pair<QString, Tint>> looks{
        {"Firefox", {"safari", Tint::blue}},
        {"Rhythmbox", {"music.note", Tint::pink}},
        {"Thunderbird", {"envelope.fill", Tint::cyan}},
        {"Shotwell", {"photo.fill", Tint::orange}},
        {"Signal", {"message.fill", Tint::green}},
        {"Builder", {"hammer.fill", Tint::indigo}},
        {"Files", {"folder", Tint::blue}},
        {"Notes", {"text.alignleft", Tint::yellow}},
        {"Maps", {"map", Tint::teal}},
    };
    // Tested before the cache is used, so unknown names add no entries.
    if (!looks.contains(name))
        return std::nullopt;
    return cached("demo " + name, [&] { return tileIcon(looks[name].first, looks[name].second); });
}

QIcon processIcon(qint32 pid, const QString& name, const std::optional<QString>& path)
{
    if (const auto demo = isDemoMode() ? demoAppIcon(name) : std::nullopt)
        return *demo;
    // A given path decides alone: if no application is found there, the pid isn't tried.
    if (const auto application = path ? applicationAt(*path) : runningApplication(pid)) {
        const QIcon icon = cached("theme " + application->icon, [&] { return themeIcon(application->icon); });
        if (!icon.isNull())
            return icon;
    }
    return genericProcessIcon();
}

} // namespace pelorin
