/*
 * Declares a card that ties its use of two shared monitors to its visibility, letting go through
 * release() both on hiding and on destruction.
 */
#pragma once

#include "kit/View.h"
#include "network-status/ConnectionMonitor.h"

namespace pelorin {

// The live table of processes and their connections. It holds both monitors while it is shown.
class ProcessConnectionsCard : public Box {
public:
    explicit ProcessConnectionsCard(ConnectionMonitor& = ConnectionMonitor::shared(),
                                    ProcessMonitor& = ProcessMonitor::shared());
    // A card destroyed after it was hidden calls release() twice in a row, so release() has to
    // tolerate a repeat.
    ~ProcessConnectionsCard() override { release(); }

private:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override { release(); }
    void release();

    View toolbar();
    View table();
    View emptyHint() const;
    // Paused means that m_frozen holds a list, even an empty one.
    bool isPaused() const { return m_frozen.value().has_value(); }
    bool isAllExpanded() const;
    void toggleAll();
    void toggle(const QString& id);

    ConnectionMonitor& m_connections;
    ProcessMonitor& m_processes;
    bool m_isHolding = false;
    QProperty<QString> m_filter;
    QProperty<QSet<QString>> m_expanded;
    QProperty<std::optional<QList<ConnRow>>> m_frozen;
    QProperty<QList<ConnRow>> m_visible;
};

} // namespace pelorin
