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
    enum class Kind { done, underWay, failed };
    struct Notice {
        QString text;
        Kind kind = Kind::done;
        // Each one that is shown counts as new, also when it says the same.
        quint64 number = 0;

        bool operator==(const Notice&) const = default;
    };

    MonitorNotices(InfraMonitor&, Clock&);

    Task<> importFile(QString path);
    Task<> exportFile(QString path, QByteArray data, qsizetype monitorCount);

    // What is done for five seconds, what fails until it is closed, what is under way until it ends.
    void showNotice(Notice);

    void close();

    // The last one stays here while its banner leaves.
    QProperty<Notice> notice;
    QProperty<bool> isShown;
    QProperty<bool> isImporting;

private:
    void update();

    InfraMonitor& m_engine;
    Clock& m_clock;
    std::optional<Notice> m_passing;
    quint64 m_shownCount = 0;
    Run m_life;
    Run m_hide;
};

} // namespace pelorin
