#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QUrl>

namespace pelorin::Downloader {

// Fetches the URL into a new file of the folder, with that ending, and returns its path. The fraction received is
// reported on the main thread, when the server tells the length. Throws Error, and then leaves no file.
Task<QString> download(QUrl, QString folder, QString ending, std::function<void(double)> onProgress, RunToken);

QString sha256Hex(const QByteArray& digest);

} // namespace pelorin::Downloader
