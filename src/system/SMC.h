#pragma once

#include "platform/SMCService.h"

#include <QHash>

namespace pelorin {

// Reads single values from the management controller, knowing nothing of what their keys mean.
class SMC {
public:
    using KeyData = SMCKeyData;

    explicit SMC(SMCConnection connection) : m_connection(std::move(connection)) {}

    std::optional<KeyData> call(const KeyData& input) const;
    std::optional<double> read(const QString& key);

private:
    SMCConnection m_connection;
    QHash<quint32, KeyData::KeyInfo> m_infoCache;
};

} // namespace pelorin
