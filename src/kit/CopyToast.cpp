/*
 * Copies text to the clipboard and confirms it with a capsule that slides in at a window's edge.
 * CopyToast::show() writes the shared value, symbol and token; a CopyToastHost on a window watches
 * value and token, builds the capsule and animates it. After 1.4 seconds the clock clears the
 * value, which sends the capsule back out. IPCopyMenu offers the details of an address through the
 * same path.
 */
#include "kit/CopyToast.h"

#include "core/MapLinks.h"
#include "kit/Stacks.h"
#include "kit/Symbol.h"
#include "kit/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace pelorin {

namespace {

// Without a symbol this reads checkmark, "Copied", value; with one, the text stands alone in the
// stronger font.
View toastView(const QString& value, const std::optional<QString>& symbol)
{
    const Font strong = Font::callout.semibold();
    return Row{
        Symbol{symbol.value_or("checkmark"), 11},
        symbol ? View() : Text{"Copied", strong}.lineLimit(1),
        Text{value, symbol ? strong : Font::callout, symbol ? Tint::primary : Tint::secondary}.lineLimit(
            1, Qt::ElideMiddle),
    }
        .spacing(6)
        .padding(14, 8)
        .background(Surface{Tint::control, capsule, Tint::primary.opacity(0.22)});
}

// The animation's value is how far the toast is shown, from 0 (beyond the edge) to 1 (in place).
// Hiding plays the same way backward.
class CopyToastHost : public QVariantAnimation {
public:
    CopyToastHost(QWidget* window, Qt::Edge edge) : QVariantAnimation(window), m_window(window), m_edge(edge)
    {
        setDuration(250);
        setEasingCurve(QEasingCurve::OutCubic);
        setStartValue(0.0);
        setEndValue(1.0);
        const CopyToast& toast = CopyToast::shared();
        // The token is part of the state so that copying the same text twice still counts as a
        // change.
        onChange(
            this, [&toast] { return std::pair(toast.value.value(), toast.token.value()); },
            [this, &toast](const auto& state) {
                // On hiding, the old capsule is kept, as it still has to slide out.
                if (state.first)
                    replace(toastView(*state.first, toast.symbol).widget());
                setDirection(state.first ? Forward : Backward);
                start();
            });
    }

private:
    void replace(QWidget* toast)
    {
        // start() does nothing to a running animation, so it is stopped first for the new capsule
        // to enter from the edge.
        stop();
        delete std::exchange(m_toast, toast);
        toast->setParent(m_window);
        toast->setAttribute(Qt::WA_TransparentForMouseEvents);
        // updateCurrentValue casts the widget's effect to this type without a check, so each toast
        // needs one.
        toast->setGraphicsEffect(new QGraphicsOpacityEffect);
        // In a window 300 px wide the limit is 280, a margin of 10 on either side; from 340 on it
        // stays 320.
        toast->resize(toast->sizeHint().boundedTo({std::min(320, m_window->width() - 20), 100}));
    }

    void updateCurrentValue(const QVariant& value) override
    {
        // The animation can report a value before the first toast exists.
        if (!m_toast)
            return;
        const double shown = value.toDouble();
        // A 30 px toast at the top moves from y = -30 over -10 halfway to 10. At the bottom of a
        // 600 px window it goes from 600 to 556.
        const int inset = qRound(std::lerp(-m_toast->height(), m_edge == Qt::TopEdge ? 10 : 14, shown));
        m_toast->move((m_window->width() - m_toast->width()) / 2,
                      m_edge == Qt::TopEdge ? inset : m_window->height() - m_toast->height() - inset);
        static_cast<QGraphicsOpacityEffect*>(m_toast->graphicsEffect())->setOpacity(shown);
        m_toast->setVisible(shown > 0);
    }

    QWidget* m_window;
    Qt::Edge m_edge;
    QWidget* m_toast = nullptr;
};

} // namespace

CopyToast& CopyToast::shared()
{
    static CopyToast toast(Clock::system());
    return toast;
}

void CopyToast::show(const QString& text, std::optional<QString> symbolName)
{
    // Read out in the window where it was asked for, the one with the focus.
    if (QWidget* window = QApplication::activeWindow())
        announce(window, symbolName ? text : "Copied " + text);
    value = text;
    symbol = std::move(symbolName);
    // Hosts do not watch the symbol, so the token changes after it and makes them read the new
    // one.
    token = token + 1;
    m_clock.after(1.4, m_hide.start(), [this] { value = std::nullopt; });
}

void installCopyToastHost(QWidget* window, Qt::Edge edge)
{
    // The window is the host's parent and deletes it.
    new CopyToastHost(window, edge);
}

void copyToPasteboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void copyWithToast(const QString& text)
{
    copyToPasteboard(text);
    CopyToast::shared().show(text);
}

MenuItems IPCopyMenu(const IPDetails& details)
{
    MenuItems items;
    const auto add = [&](const char* title, const char* symbol, const QString& text) {
        items.push_back({title, [text] { copyWithToast(text); }, symbol});
    };
    if (details.query)
        add("Copy IP Address", "number", *details.query);
    if (!details.place().isEmpty())
        add("Copy Location", "mappin.and.ellipse", details.place());
    // The coordinate text is taken as proof that lat and lon are both set, as they are
    // dereferenced below.
    if (auto coordinates = details.coordinateText()) {
        add("Copy Coordinates", "location", *coordinates);
        add("Copy OpenStreetMap Link", "map", openStreetMapURL({*details.lat, *details.lon}).toString());
    }
    // The toast names the copy instead of showing the whole summary, and reads "Copied All
    // details".
    const auto copyAll = [text = details.summaryText()] {
        copyToPasteboard(text);
        CopyToast::shared().show("All details");
    };
    items.push_back(MenuItem::divider());
    items.push_back({"Copy All Details", copyAll, "doc.on.doc"});
    return items;
}

} // namespace pelorin
