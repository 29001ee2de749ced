#pragma once

#include <QString>

namespace pelorin {

// Unpacks a tar archive, plain or gzipped, into an empty folder. The archive may be hostile: anything but plain files
// and folders below that folder, a name that comes twice or an excessive size fails it. What was written by then stays.
[[nodiscard]] bool unpackArchive(const QString& path, const QString& folder);

} // namespace pelorin
