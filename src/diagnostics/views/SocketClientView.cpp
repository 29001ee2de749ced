#include "diagnostics/views/SocketClientView.h"

#include "diagnostics/views/SessionLog.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

constexpr int logHeight = 320;
const Setting<QString> host{"socketHost"};
const Setting<QString> port{"socketPort"};
const Setting<bool> udp{"socketUDP"};
const Setting<bool> hex{"socketHex"};
const Setting<bool> crlf{"socketCRLF", true};

ByteFormat byteFormat()
{
    return hex.value() ? ByteFormat::hex : ByteFormat::text;
}

View noSessionHint()
{
    return EmptyHint{.symbol = symbol(MacTool::socket),
                     .title = "No session yet",
                     .message = "Enter a host and port, then Connect. What you send and receive appears here with "
                                "timestamps.",
                     .tool = MacTool::socket,
                     .minHeight = logHeight};
}

} // namespace

SocketClientView::SocketClientView() : Page(MacTool::socket)
{
    setBody(ToolPage(standardPageWidth, {connectionBar(), sessionCard()}));
    announceSession(this, m_model.lines, byteFormat);
}

// A window that is only minimised, or on another desktop, keeps its session.
void SocketClientView::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_model.disconnect();
}

void SocketClientView::connectToHost()
{
    m_model.connect(host.value(), port.value(), udp.value() ? Transport::udp : Transport::tcp);
}

void SocketClientView::send()
{
    if (m_message.value().isEmpty())
        return;
    m_model.send(m_message, byteFormat(), crlf.value() ? LineEnding::crlf : LineEnding::none);
    m_message = QString();
}

View SocketClientView::connectionBar()
{
    return Row{
        Segmented(choices<bool>(udp, {{false, "TCP"}, {true, "UDP"}})),
        TextField{"Host", host},
        TextField{"Port", port}.onSubmit([this] { connectToHost(); }).width(80),
        connectButton(),
    }
        .spacing(10)
        .padding(14)
        .glassCard();
}

// Two buttons that take turns, and hand the keyboard focus to each other.
View SocketClientView::connectButton()
{
    const View open = Button{"Connect", [this] { connectToHost(); }, prominent}.minWidth(100);
    const View close = Button{"Disconnect", [this] { m_model.disconnect(); }}.minWidth(100);
    const Overlay both{open, close};
    follow<bool>(
        both.widget(), [this] { return m_model.isActive(); },
        [=](bool isActive) {
            QWidget* coming = (isActive ? close : open).widget();
            QWidget* going = (isActive ? open : close).widget();
            coming->show();
            if (going->hasFocus())
                coming->setFocus(Qt::TabFocusReason);
            going->hide();
        });
    return both;
}

View SocketClientView::sessionCard()
{
    const View controls =
        Row{
            Row{Text{"Hex", Font::callout}.lineLimit(1), Toggle("Hex", hex)}.spacing(6),
            Button{"Clear", [this] { m_model.lines.setValue({}); }, borderless},
        }
            .spacing(12);
    const When log{[this] { return m_model.lines->isEmpty(); }, noSessionHint,
                   [this] { return SessionLog(m_model.lines, byteFormat).height(logHeight); }};
    return Card({"Session", symbol(MacTool::socket), tint(MacTool::socket), controls}, {log, Divider{}, sendBar()});
}

View SocketClientView::sendBar()
{
    return Row{
        TextField{[] { return hex.value() ? "48 65 6C 6C 6F" : "Message"; }, m_message, Font::body.monospaced()}
            .onSubmit([this] { send(); }),
        Checkbox("CRLF", crlf).help(R"(Append \r\n)").visible([] { return !hex.value(); }),
        Button{"Send", [this] { send(); }}.enabled([this] { return m_model.state == SocketClientModel::State::ready; }),
    }
        .spacing(10)
        .padding(12, 12, 12, 6);
}

} // namespace pelorin
