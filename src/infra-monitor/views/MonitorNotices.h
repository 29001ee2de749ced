#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QProperty>

namespace pelorin {

class InfraMonitor;

// Imports and exports files of monitors, and holds the notice that tells how it went. A problem with the engine's own
// files is shown whenever there is no such notice, until it is closed.
class MonitorNotices : public QObject {
public:
    struct Notice {
        QString text;
        bool isError = false;

        bool operator==(const Notice&) const = default;
    };

    MonitorNotices(InfraMonitor&, Clock&);

    Task<> importFile(QString path);
    Task<> exportFile(QString path, QByteArray data, qsizetype monitorCount);

    // For five seconds.
    void showNotice(const Notice&);

    void close();

    // The last one stays here while its banner leaves.
    QProperty<Notice> notice;
    QProperty<bool> isShown;

private:
    void update();

    InfraMonitor& m_engine;
    Clock& m_clock;
    std::optional<Notice> m_passing;
    Run m_life;
    Run m_hide;
};

} // namespace pelorin
