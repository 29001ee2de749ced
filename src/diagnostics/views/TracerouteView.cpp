/*
 * Shows a running trace as a table with one row per hop. The constructor puts an error view around
 * content(), which picks the hop card, the progress view or the invitation from the state of the
 * model. Below that, most texts and tints are given as functions that read the model, not as
 * finished values, so the rows can follow a trace while its figures change. The same model feeds
 * the spoken announcements, so what is heard and what is seen come from one source.
 */
#include "diagnostics/views/TracerouteView.h"

#include "kit/AccessibleTable.h"
#include "kit/FlagBadge.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

constexpr double tolerableLoss = 0.2;
// The header and the hop rows both take their fixed widths from here, which keeps the figures
// under their titles. The host column has no width of its own and fills what is left.
constexpr int ttlWidth = 24;
constexpr int lossWidth = 52;
constexpr int timeWidth = 62;

View invitation()
{
    return EmptyHint{.symbol = symbol(MacTool::trace),
                     .title = "Trace the route to a host",
                     .message = "Every router on the way, with live loss and latency per hop (MTR). Runs until you "
                                "stop it.",
                     .tool = MacTool::trace,
                     .examples = {"8.8.8.8", "wikipedia.org"}};
}

View figure(Text text, int width)
{
    return text.lineLimit(1).textAlign(Align::trailing).width(width);
}

// Has to match hopRow() in the order of its columns, in the spacing of 10 and in the side padding
// of 16, or the titles drift away from their figures.
View headerRow()
{
    const auto title = [](const QString& text) { return Text{text, Font::caption.semibold(), Tint::secondary}; };
    return readAsHeader(Row{
                            figure(title("#"), ttlWidth),
                            title("Host").fillWidth(),
                            figure(title("Loss"), lossWidth),
                            figure(title("Last"), timeWidth),
                            figure(title("Avg"), timeWidth),
                            figure(title("Best"), timeWidth),
                            figure(title("Worst"), timeWidth),
                        }
                            .spacing(10))
        .padding(16, 6);
}

// The part of a hop that the host cell shows, without its loss and times. Two equal responders
// give the same cell, so a comparison tells whether a new round changed anything there.
struct Responder {
    std::optional<QString> address;
    HopDescription description;
    std::optional<QString> unreachable;

    bool operator==(const Responder&) const = default;
};

View hostCell(const Responder& responder)
{
    // Both bindings in this function go by position, so they must be adapted when a member is
    // added to or moved within Responder or HopDescription.
    const auto& [address, description, unreachable] = responder;
    if (!address)
        return Text{"No reply", Font::body, Tint::tertiary}.lineLimit(1);
    const auto& [name, network, flag] = description;
    // A hop with a name shows the name first and its address beside it. Without a name the address
    // becomes the title, and the second text is left out so that the address does not appear
    // twice.
    const QString title = name.value_or(*address);
    return Column{
        Row{
            flag ? FlagBadge{*flag, 18} : View(),
            Text{title}.lineLimit(1, Qt::ElideMiddle).copyOnClick(title),
            name ? Text{*address, Font::body, Tint::secondary}.lineLimit(1).copyOnClick(*address) : View(),
        }
            .spacing(6),
        Row{
            unreachable ? Text{*unreachable, Font::caption.semibold(), Tint::red}.lineLimit(1) : View(),
            network ? Text{*network, Font::caption, Tint::secondary}.lineLimit(1) : View(),
        }
            .spacing(6),
    }
        .spacing(2);
}

View hopRow(int ttl, const Value<TraceHop>& hop)
{
    // Switches on the Responder alone, so loss and times, which move with the rounds, are no part
    // of the value that selects the host cell.
    const Switch host{[hop] { return Responder{hop().address, hop(), hop().unreachable}; },
                      [](const Responder& responder) { return hostCell(responder).aligned(Align::leading); }};
    // A hop that has not answered gets the neutral tint whatever its loss, as "No reply" already
    // says it; only a hop with an address is judged against the tolerable loss.
    const auto tint = [hop] { return hop().address ? lossTint(hop().loss(), tolerableLoss) : Tint::secondary; };
    return readAsRow(Row{
                         figure({QString::number(ttl), Font::body, Tint::secondary}, ttlWidth),
                         host,
                         figure({[hop] { return lossText(hop().loss()); }, Font::body, tint}, lossWidth),
                         figure({[hop] { return msText(hop().last); }}, timeWidth),
                         figure({[hop] { return msText(hop().average()); }}, timeWidth),
                         figure({[hop] { return msText(hop().best); }, Font::body, Tint::secondary}, timeWidth),
                         figure({[hop] { return msText(hop().worst); }, Font::body, Tint::secondary}, timeWidth),
                     }
                         .spacing(10))
        .padding(16, 7)
        .reachable([hop] { return hop().spokenText(); });
}

} // namespace

TracerouteView::TracerouteView(const std::optional<QString>& initialQuery, Clock& clock)
    : HostPage(MacTool::trace), m_model(clock)
{
    setBody(ToolPage(widePageWidth,
                     {unlessFailed(m_model.error, m_model.target, "Can't trace", [this] { return content(); })}));
    // Heard when the destination answers, which may take some rounds, and when the trace stops.
    announceChanges(this, [this]() -> std::optional<QString> {
        // An empty result means there is nothing to say: a failure has its own view, and without
        // hops there is no route to speak of yet.
        if (m_model.error.value() || m_model.hops->isEmpty())
            return std::nullopt;
        const QString hops = m_model.hopCountText();
        const QString host = targetTitle(m_model.target, m_query);
        const auto unreachable = m_model.unreachableReport();
        if (m_model.running) {
            // Relies on the last hop having an address whenever the model reports the host as
            // unreachable, since value() throws on an empty optional.
            if (unreachable)
                return "Can't reach " + host + ": " + *unreachable + " (" + m_model.hops->last().address.value() + ").";
            return m_model.reached ? std::optional("Reached " + host + " in " + hops + '.') : std::nullopt;
        }
        // Reaching the destination outranks an unreachable report. A trace stopped after one round
        // with neither ends in "stopped after 1 round: destination not reached."
        const QString outcome = m_model.reached ? hops : unreachable ? *unreachable : "destination not reached";
        return "Trace to " + host + " stopped after " + QString::number(m_model.rounds) +
               (m_model.rounds == 1 ? " round: " : " rounds: ") + outcome + '.';
    });
    setUp(m_model.running, "Trace Again", initialQuery);
}

View TracerouteView::content()
{
    // Hops are asked for before the running state, so a stopped trace keeps its card for as long
    // as the model holds hops. The spinner is left for a running trace without hops, and the
    // invitation for neither.
    return When{[this] { return !m_model.hops->isEmpty(); }, [this] { return hopCard(); },
                [this] { return When{m_model.running, [this] { return progress(); }, invitation}; }};
}

View TracerouteView::progress()
{
    const auto label = [this] {
        // Until the model knows its target, the label falls back on the text that was typed.
        const auto target = m_model.target.value();
        return "Tracing " + (target ? target->address : m_query.value()) + "…";
    };
    const View content = Column{Spinner(28), Text{label, Font::body, Tint::secondary}}.spacing(12).align(Align::center);
    return Overlay{content}.fillWidth().minHeight(300);
}

View TracerouteView::hopCard()
{
    const auto ttls = [this] {
        QList<int> result;
        for (const TraceHop& hop : m_model.hops.value())
            result.append(hop.ttl);
        return result;
    };
    const auto row = [this](int ttl) {
        // Row n reads index n - 1, so the hops must lie in the order of their ttl, starting at 1
        // and without gaps: ttl 3 is found at index 2. QList::value() gives a default hop beyond
        // the end, so a row that is read after the list has shrunk does not run out of bounds.
        const auto hop = [this, ttl] { return m_model.hops->value(ttl - 1); };
        return Column{ttl > 1 ? Divider{16} : View(), hopRow(ttl, hop)}.spacing(0);
    };
    return Card({.title = [this] { return targetTitle(m_model.target, m_query); },
                 .symbol = symbol(MacTool::trace),
                 .tint = tint(MacTool::trace),
                 .accessory = Text{[this] { return m_model.statusText(); }, Font::body, Tint::secondary}.lineLimit(1)},
                {readAsTable(Column{headerRow(), ForEach{ttls, row}}.spacing(0), "Hops")});
}

} // namespace pelorin
