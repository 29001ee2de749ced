/*
 * Streams a download straight into a file with a random name, piece by piece, without holding the
 * body in memory. The receiving function can only stop the transfer; the checks after the wait
 * turn its reasons into exceptions.
 */
#include "updater/Downloader.h"

#include "core/Fetch.h"
#include "platform/Files.h"
#include "platform/MainThread.h"

#include <QScopeGuard>

namespace pelorin::Downloader {

Task<QString> download(QUrl url, QString folder, QString ending, std::function<void(double)> onProgress, RunToken token)
{
    const QString path = folder + '/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + ending;
    const auto file = std::make_shared<QFile>(path);
    makePrivateFolder(folder);
    // NewOnly refuses a file that exists already. Unbuffered makes a full disk show in the result
    // of the write itself.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw Error(file->errorString());
    // Set only after opening, so it removes no file that wasn't made here. Every later throw
    // triggers it.
    auto removal = qScopeGuard([path] { QFile::remove(path); });

    HttpRequest request{.url = url, .connection = HttpRequest::Connection::fresh};
    request.receive = [file, onProgress](const HttpResponse& head, QByteArrayView piece) {
        if (head.status != 200 || file->write(piece.data(), piece.size()) != piece.size())
            return HttpRequest::Flow::finish;
        // Without a length there is no report. 50 of 200 bytes give 0.25.
        if (const double total = head.header("Content-Length").value_or("").toDouble(); total > 0)
            postToMainThread(std::bind_front(onProgress, std::min(double(file->pos()) / total, 1.0)));
        return HttpRequest::Flow::proceed;
    };
    const HttpResponse response = co_await sharedSession().send(std::move(request), token);
    if (response.status != 200)
        throw NetError::http(response.status);
    if (file->error() != QFile::NoError)
        throw Error(file->errorString());
    removal.dismiss();
    co_return path;
}

QString sha256Hex(const QByteArray& digest)
{
    return digest.toHex();
}

} // namespace pelorin::Downloader
