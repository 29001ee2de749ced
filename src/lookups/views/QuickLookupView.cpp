/*
 * Runs the quick-lookup bar: a text field and, below it, one button for each tool that suits the
 * text. The typed text lives in m_text, and normalizedText() is the one reading of it that
 * suggestions(), open() and watch() share. The buttons are built from the suggested tools and
 * carry no text of their own. Opening a tool closes the panel and leaves a request with the
 * Navigator, while watching closes it and adds a monitor.
 */
#include "lookups/views/QuickLookupView.h"

#include "core/HostInput.h"
#include "infra-monitor/InfraMonitor.h"
#include "kit/Kit.h"

#include <QLineEdit>

namespace pelorin {

QuickLookupView::QuickLookupView(Action close) : m_close(std::move(close))
{
    const auto buttons = [this](const QList<MacTool>& tools) {
        Row row;
        // Numbers start at 1 and follow the order of the suggestions, since each becomes the digit
        // of a shortcut.
        for (int number = 1; const MacTool tool : tools)
            row.add(suggestionButton(tool, number++));
        return tools.isEmpty() ? View()
                               : Column{Divider{}, row.padding(18, 2, 18, 0), hints().padding(20, 0, 18, 10)}
                                     .spacing(10)
                                     .fillWidth();
    };
    stack().setSpacing(0);
    stack().append(searchBar().widget());
    stack().append(Switch{[this] { return suggestions(); }, buttons}.widget());
}

View QuickLookupView::searchBar()
{
    TextField field{"IP address or hostname", m_text, Font{24}};
    // Kept so that reset() can focus the editor. The constructor calls searchBar(), so the pointer
    // is set before reset() can run.
    m_field = &field.editor();
    return Row{
        Symbol{"magnifyingglass", 20, Tint::secondary},
        field.plain().onSubmit([this] { submit(); }).height(40),
        Symbol{"xmark.circle.fill", 16, Tint::tertiary}
            .onTap([this] { reset(); })
            .accessibilityLabel("Clear")
            .visible([this] { return !m_text.value().isEmpty(); }),
    }
        .spacing(8)
        .padding(20, 0)
        .height(barHeight);
}

View QuickLookupView::suggestionButton(MacTool tool, int number)
{
    const View button =
        Row{Symbol{symbol(tool), 14, tint(tool)}, Text{shortToolTitle(tool), Font::body.medium()}.lineLimit(1),
            Text{QString("Ctrl+%1").arg(number), Font::caption, Tint::secondary}.lineLimit(1)}
            .spacing(5)
            .padding(10, 6)
            .background(Tint::quaternary, 8)
            .onTap([this, tool] { open(tool); }, {Tint::quaternary, 8});
    // The digit keys are consecutive in Qt, so Key_0 + 3 is Key_3. This holds up to 9, and
    // suggestions() gives at most six tools.
    addShortcut(button.widget(), command(Qt::Key(Qt::Key_0 + number)), [this, tool] { open(tool); });
    return button;
}

View QuickLookupView::hints()
{
    const auto hint = [](Value<QString> text) { return Text{std::move(text), Font::caption, Tint::secondary}; };
    return Row{
        hint([this] {
            // Must agree with the first entry of suggestions(), which is what submit() opens.
            return isIPAddress(normalizedText()) ? "Return opens IP Checker  ·" : "Return opens Domain Checker  ·";
        }),
        Button{"Ctrl+M Watch in Infra Monitor",
               [this] { watch(); },
               {ButtonLook::Style::borderless, ButtonLook::Size::small}}
            .shortcut(command(Qt::Key_M)),
        hint("·  Esc to close"),
    }
        .spacing(4);
}

void QuickLookupView::reset()
{
    m_text = QString();
    m_field->setFocus();
}

QString QuickLookupView::normalizedText() const
{
    // An address is kept as typed apart from the spaces around it, and other text goes through
    // normalizeDomain(). An empty result means there is nothing to open or watch.
    const QString trimmed = trimmedOfSpaces(m_text);
    return isIPAddress(trimmed) ? trimmed : normalizeDomain(trimmed);
}

QList<MacTool> QuickLookupView::suggestions() const
{
    using enum MacTool;
    const QString text = normalizedText();
    if (text.isEmpty())
        return {};
    return isIPAddress(text) ? QList{ip, ping, trace, ports} : QList{domain, ip, whois, dns, ping, trace};
}

void QuickLookupView::open(MacTool tool)
{
    // Read before m_close(), so the request does not depend on what closing does to the field.
    const QString text = normalizedText();
    if (text.isEmpty())
        return;
    m_close();
    Navigator::shared().pending = Navigator::Request{tool, text};
}

void QuickLookupView::submit()
{
    if (const QList<MacTool> tools = suggestions(); !tools.isEmpty())
        open(tools.first());
}

void QuickLookupView::watch()
{
    const QString text = normalizedText();
    if (text.isEmpty())
        return;
    m_close();
    if (isIPAddress(text))
        InfraMonitor::shared().addToMonitor(MonitorKind::ping, text, {});
    else
        InfraMonitor::shared().addToMonitor(MonitorKind::http, "https://" + text, {});
}

QString shortToolTitle(MacTool tool)
{
    switch (tool) {
    case MacTool::ip: return "IP";
    case MacTool::domain: return "Domain";
    case MacTool::dns: return "DNS";
    case MacTool::trace: return "Trace";
    case MacTool::ports: return "Ports";
    // Tools without a short form here, such as ping and whois, keep their full title.
    default: return title(tool);
    }
}

} // namespace pelorin
