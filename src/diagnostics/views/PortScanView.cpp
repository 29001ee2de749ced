#include "diagnostics/views/PortScanView.h"

#include "diagnostics/PortList.h"
#include "kit/Kit.h"
#include "kit/LazyColumn.h"

namespace pelorin {

namespace {

constexpr int rowHeight = 34;
const Setting<QString> presetRaw{"portScanPreset", "common"};
const Setting<QString> custom{"portScanCustom", "22, 80, 443, 8000-8100"};

PortPreset preset()
{
    return portPreset(presetRaw.value());
}

View presetPicker()
{
    QList<Choice> options;
    for (const PortPreset option : allPortPresets)
        options.append(
            {title(option), [=] { return preset() == option; }, [=] { presetRaw.setValue(rawValue(option)); }});
    return Segmented(options).accessibilityLabel("Ports", QAccessible::Grouping);
}

View invitation(const QStringList& ownAddresses)
{
    QStringList examples{"localhost"};
    if (!ownAddresses.isEmpty())
        examples.prepend(ownAddresses.first().section('.', 0, -2) + ".1");
    return EmptyHint{.symbol = symbol(MacTool::ports),
                     .title = "Find open TCP ports",
                     .message = "Checks which services answer on a host. Only scan hosts you own or are allowed to "
                                "test.",
                     .tool = MacTool::ports,
                     .examples = examples};
}

View portRow(const OpenPort& entry)
{
    const QString number = QString::number(entry.port);
    // The port, which copies its number, is the row's one stop for the keyboard, and speaks for the whole row.
    const QString spoken = "Port " + number + ", " + entry.service + ", open, " + msText(entry.rtt);
    return Row{
        Text{number, Font::body.semibold()}.lineLimit(1).width(64).copyOnClick(number).accessibilityLabel(spoken),
        Text{entry.service}.lineLimit(1),
        Spacer{},
        Text{msText(entry.rtt), Font::body, Tint::secondary}.lineLimit(1),
        Badge("Open", Tint::green, Tint::green.opacity(0.15), Font::caption.bold()),
    }
        .spacing(12)
        .padding(16, 0);
}

} // namespace

PortScanView::PortScanView(const std::optional<QString>& initialQuery, Value<QStringList> ownAddresses)
    : HostPage(MacTool::ports), m_ownAddresses(std::move(ownAddresses))
{
    setBody(ToolPage(widePageWidth, {presetBar(), unlessFailed(m_model.error, m_model.target, "Can't scan",
                                                               [this] { return content(); })}));
    announceChanges(this, [this]() -> std::optional<QString> {
        if (m_model.running || m_model.error.value() || m_model.total == 0)
            return std::nullopt;
        return targetTitle(m_model.target, m_query) + ": " + m_model.outcomeText();
    });
    setUp(m_model.running, "Scan Again", initialQuery);
}

QList<quint16> PortScanView::ports()
{
    return portList(preset(), custom.value());
}

View PortScanView::presetBar()
{
    const auto isCustom = [] { return preset() == PortPreset::custom; };
    const auto passedOver = [=] {
        return isCustom() ? passedOverText(readPortList(custom.value()).passedOver) : std::nullopt;
    };
    const View choice =
        Row{
            Text{"Ports"}.lineLimit(1),
            presetPicker(),
            TextField{custom.fallback, custom}
                .onSubmit([this] { start(); })
                .accessibilityLabel("Custom ports")
                .visible(isCustom),
            Spacer{}.visible([=] { return !isCustom(); }),
            Text{[] { return portCountText(ports().size()); }, Font::body, Tint::secondary}
                .lineLimit(1)
                .textAlign(Align::trailing)
                .minWidth(80),
        }
            .spacing(12);
    return Column{
        choice,
        Text{[=] { return passedOver().value_or(""); }, Font::caption, Tint::orange}.visible(
            [=] { return passedOver().has_value(); }),
    }
        .spacing(10)
        .align(Align::fill)
        .padding(14)
        .glassCard();
}

View PortScanView::content()
{
    return When{[this] { return m_model.total > 0; }, [this] { return resultsCard(); },
                [this] { return Switch{m_ownAddresses, invitation}; }};
}

View PortScanView::resultsCard()
{
    const auto fraction = [this] { return double(m_model.scanned) / std::max(m_model.total.value(), 1); };
    const Row status{
        ProgressBar(fraction).width(120).visible(m_model.running),
        Text{[this] { return m_model.statusText(); }, Font::body, Tint::secondary}.lineLimit(1),
    };
    const View note = Text{[this] { return m_model.running ? "Scanning…" : "No open ports found in this range."; },
                           Font::body, Tint::secondary}
                          .padding(16)
                          .visible([this] { return m_model.open->isEmpty(); });
    const LazyColumn rows{[this] { return m_model.open.value(); }, rowHeight,
                          [this](const OpenPort& entry) {
                              const auto follows = [this, entry] { return m_model.open->value(0) != entry; };
                              return Column{Divider{16}.visible(follows), portRow(entry).fillHeight()}.spacing(0);
                          }};
    return Card({.title = [this] { return targetTitle(m_model.target, m_query); },
                 .symbol = symbol(MacTool::ports),
                 .tint = tint(MacTool::ports),
                 .accessory = status},
                {note, rows});
}

} // namespace pelorin
