#pragma once

#include "core/InfoRow.h"
#include "core/SharedSuite.h"
#include "platform/Run.h"
#include "platform/Task.h"

#include <QProperty>
#include <QSize>

namespace pelorin {

struct MacInfoSection {
    // In the order of display.
    enum class Kind { mac, system, performance, storage, displays, battery };

    Kind kind = Kind::mac;
    QString title;
    QList<InfoRow> rows;

    bool operator==(const MacInfoSection&) const = default;
};

struct ScreenFacts {
    QString name;
    QSize points;
    double scale = 1;
    double refreshRate = 0;
};

// The facts of the About This Computer page. One that cannot be read has no row.
class MacInfoModel {
public:
    struct Meter {
        double fraction = 0;
        QString detail;
        bool charging = false;

        bool operator==(const Meter&) const = default;
    };

    struct Sources {
        std::function<QList<ScreenFacts>()> screens;
        // The folder that holds "etc", "proc" and "sys"; empty for this machine's own.
        QString root;
        bool isDemo = isDemoMode();
    };

    explicit MacInfoModel(Sources sources) : m_sources(std::move(sources)) {}

    // A newer refresh replaces one that is under way.
    Task<> refresh();

    // Only those that have rows.
    QProperty<QList<MacInfoSection>> sections;
    QProperty<bool> isLoading;
    QProperty<QString> title, subtitle;
    QProperty<std::optional<Meter>> memory, storage, battery;

private:
    struct Readings;

    void publish(const Readings&);

    Sources m_sources;
    Run m_run;
};

} // namespace pelorin
