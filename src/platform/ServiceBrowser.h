#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QObject>

namespace pelorin {

// Reports the instances of a service type, such as "_ipp._tcp", that are announced on the local network, for as long as
// it lives. A name may be reported more than once. Without Avahi it stays silent.
class ServiceBrowser : public QObject {
public:
    ServiceBrowser(const QString& type, std::function<void(const QString& name)> found);
    ~ServiceBrowser() override;

private:
    Task<> start(QString type, RunToken);

    Run m_run;
    QString m_path;
};

} // namespace pelorin
