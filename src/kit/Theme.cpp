/*
 * Keeps the current appearance and spreads its colours over the application. The chosen mode and
 * the desktop's own preference are kept apart; apply() derives the dark flag from them, then
 * rebuilds the palettes and repaints the widgets. install() sets this up once and leaves a watcher
 * that feeds later desktop changes into the same path.
 */
#include "kit/Theme.h"

#include "kit/Accessibility.h"
#include "kit/ControlStyle.h"
#include "kit/Font.h"
#include "kit/Symbol.h"
#include "platform/ColorScheme.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QToolTip>

static void registerResources()
{
    Q_INIT_RESOURCE(pelorin);
}

namespace pelorin::Theme {

namespace {

AppearanceMode appearance = AppearanceMode::system;
QProperty<bool> desktopDark;
QProperty<bool> dark;

QPalette palette()
{
    QPalette colors(Tint::control.color(), Tint::ground.color());
    const auto set = [&](Tint tint, std::initializer_list<QPalette::ColorRole> roles) {
        for (const QPalette::ColorRole role : roles)
            colors.setColor(role, tint.color());
    };
    set(Tint::primary, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText});
    set(Tint::card, {QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase});
    set(Tint::accent, {QPalette::Highlight, QPalette::Link});
    set(Tint::white, {QPalette::HighlightedText});
    set(Tint::tertiary, {QPalette::PlaceholderText});
    // The calls above set a role for every colour group, so the disabled colours must come after
    // them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(QPalette::Disabled, role, Tint::tertiary.color());
    return colors;
}

void apply()
{
    // Set before palette() runs, since a Tint picks its form by isDark().
    dark = appearance == AppearanceMode::system ? desktopDark.value() : appearance == AppearanceMode::dark;
    QApplication::setPalette(palette());
    QToolTip::setPalette(palette());
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

} // namespace

void install()
{
    registerResources();
    for (QDirIterator fonts(":/fonts/text"); fonts.hasNext();)
        QFontDatabase::addApplicationFont(fonts.next());
    // Read before apply() puts its own palette in place, which would hide the desktop's.
    desktopDark = QApplication::palette().color(QPalette::Window).lightness() < 128;

    QApplication::setStyle(new ControlStyle);
    QApplication::setFont(Font::body.font());
    QToolTip::setFont(Font::callout.font());
    QApplication::setWindowIcon(applicationIcon());
    installAccessibility();
    apply();

    watchDesktopColorScheme(qApp, [](bool prefersDark) {
        // Stored in a fixed mode too, so that a return to the system mode finds the latest
        // preference.
        desktopDark = prefersDark;
        apply();
    });
}

void setAppearance(AppearanceMode mode)
{
    if (std::exchange(appearance, mode) != mode)
        apply();
}

bool isDark()
{
    return dark;
}

} // namespace pelorin::Theme
