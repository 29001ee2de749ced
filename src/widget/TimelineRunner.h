#pragma once

#include "widget/ConnectionProvider.h"

#include <QObject>
#include <QProperty>

namespace pelorin {

// Asks the provider now, when its timeline has run out, and whenever Pelorin sees a new public address.
class TimelineRunner : public QObject {
public:
    explicit TimelineRunner(Clock& = Clock::system());

    // Absent until the first answer.
    QProperty<std::optional<ConnectionEntry>> entry;

private:
    Task<> run(RunToken);

    Clock& m_clock;
    Run m_run;
};

} // namespace pelorin
