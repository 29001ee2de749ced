/*
 * Shows processes and their connections in a table that can be filtered, expanded and paused. The
 * title, the buttons, the table and its menus all read m_visible, which is bound to the filter,
 * the listening setting and either the live rows or a frozen copy. Pausing freezes only what is
 * shown; the card keeps its hold on both monitors. That hold begins with the first show event and
 * ends with release.
 */
#include "network-status/views/ProcessConnectionsCard.h"

#include "kit/Kit.h"
#include "kit/Table.h"
#include "network-status/ConnectionFilter.h"
#include "network-status/views/ConnectionTable.h"

namespace pelorin {

namespace {

const Setting<bool> showListening{"connectionsShowListening", false};

View ReadingIndicator()
{
    const View content =
        Column{Spinner(22), Text{"Reading connections…", Font::body, Tint::secondary}}.align(Align::center);
    return Overlay{content}.fillWidth().fillHeight().minHeight(200);
}

} // namespace

ProcessConnectionsCard::ProcessConnectionsCard(ConnectionMonitor& connections, ProcessMonitor& processes)
    : m_connections(connections), m_processes(processes)
{
    // The frozen rows are dereferenced only while isPaused holds, so it must never be true without
    // a stored copy.
    m_visible.setBinding([this] {
        return ConnectionFilter{m_filter, showListening.value()}.apply(isPaused() ? *m_frozen.value()
                                                                                  : m_connections.rows.value());
    });
    // The number counts the processes that pass the filter, not their connections, and is left out
    // at zero.
    const auto title = [this] {
        const qsizetype count = m_visible.value().size();
        return "Processes & Connections" + (count > 0 ? QString(" (%1)").arg(count) : QString());
    };
    const View paused = Label("Paused", "pause.circle.fill", Font::caption.semibold(), Tint::orange);
    // Decides between table and hint once connections.loaded is true; until then the card below
    // shows the reading indicator.
    const auto results = [this] {
        return When{[this] { return !m_visible.value().isEmpty(); }, [this] { return table(); },
                    [this] { return emptyHint(); }};
    };
    const View card =
        Card({title, "list.bullet.rectangle", Tint::purple, paused.visible([this] { return isPaused(); })},
             {toolbar(), When{connections.loaded, results, ReadingIndicator}.fillHeight()});
    stack().append(card.fillHeight().widget());
}

View ProcessConnectionsCard::toolbar()
{
    // Makes a function that picks one of two texts at each call, so a button's title and icon can
    // follow the state. It copies the condition and the texts because it outlives this call.
    const auto either = [](auto condition, QString yes, QString no) { return [=] { return condition() ? yes : no; }; };
    const auto allExpanded = [this] { return isAllExpanded(); };
    const auto paused = [this] { return isPaused(); };
    // Pausing stores the rows before filtering, so a filter changed during the pause still
    // searches the whole list.
    const auto togglePause = [this] {
        m_frozen = isPaused() ? std::nullopt : std::optional(m_connections.rows.value());
    };
    return Row{
        Row{TextField{"Filter by app, address, port or state", m_filter}.findsOnPage().maxWidth(320),
            Checkbox("Show listening ports", showListening)}
            .fillWidth(),
        Button{either(allExpanded, "Collapse All", "Expand All"),
               either(allExpanded, "chevron.up.chevron.down", "chevron.down.2"), [this] { toggleAll(); }}
            .enabled([this] { return !m_visible.value().isEmpty(); }),
        Button{either(paused, "Resume", "Pause"), either(paused, "play.fill", "pause.fill"), togglePause}.help(
            either(paused, "Back to live updates", "Freeze the list to read it")),
    }
        .padding(16, 2, 16, 8);
}

View ProcessConnectionsCard::table()
{
    // The row menu goes by the first id alone, even with several rows selected, and needs a list
    // that is not empty.
    return Table{connectionColumns(), [this] { return connectionTableRows(m_visible, m_expanded); }}
        .plain()
        .multipleSelection()
        .onToggle([this](const QString& id) { toggle(id); })
        .rowMenu([this](const QStringList& ids) { return connectionMenu(m_visible, ids.first()); })
        .minHeight(200)
        .accessibilityLabel("Processes & Connections")
        .padding(8, 0, 0, 2);
}

View ProcessConnectionsCard::emptyHint() const
{
    // Goes by the filter text because the title quotes it and the message depends on whether there
    // is one.
    return Switch{[this] { return m_filter.value(); },
                  [](const QString& filter) {
                      const EmptyHint hint{
                          .symbol = "network.slash",
                          .title = filter.isEmpty() ? "No connections" : "Nothing matches “" + filter + "”",
                          .message = filter.isEmpty() ? "Apps using the network appear here."
                                                      : "Try an app name, an address or a port.",
                          .minHeight = 200,
                      };
                      return View(hint).fillHeight();
                  }};
}

bool ProcessConnectionsCard::isAllExpanded() const
{
    const auto isExpanded = [this](const ConnRow& process) { return m_expanded.value().contains(process.id); };
    // all_of is true for an empty list, so without the first test an empty table would count as
    // expanded and offer "Collapse All".
    return !m_visible.value().isEmpty() && std::ranges::all_of(m_visible.value(), isExpanded);
}

void ProcessConnectionsCard::toggleAll()
{
    QSet<QString> ids;
    for (const ConnRow& process : m_visible.value())
        ids.insert(process.id);
    // The whole set is replaced, so ids of processes that the filter hides are dropped too: with A
    // hidden but expanded and B visible but collapsed, the result is B alone.
    m_expanded = isAllExpanded() ? QSet<QString>() : ids;
}

void ProcessConnectionsCard::toggle(const QString& id)
{
    // The set is changed in a copy and assigned back, so that the property sees one new value and
    // tells its observers. remove returns false for an id that was not in the set, and only then
    // is it inserted.
    QSet<QString> ids = m_expanded;
    if (!ids.remove(id))
        ids.insert(id);
    m_expanded = ids;
}

void ProcessConnectionsCard::showEvent(QShowEvent*)
{
    // A widget can be shown many times before release is called. Only the first event acquires,
    // because release gives back a single hold and any extra one would keep the monitors polling.
    if (std::exchange(m_isHolding, true))
        return;
    m_processes.acquire();
    m_connections.acquire();
}

void ProcessConnectionsCard::release()
{
    // Makes a repeated call do nothing. Without it a second release would lower the count of
    // another holder of the same monitors and could stop their polling.
    if (!std::exchange(m_isHolding, false))
        return;
    m_processes.release();
    m_connections.release();
}

} // namespace pelorin
