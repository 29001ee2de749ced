/*
 * Keeps one copy of the program in charge of a data folder and lets other processes call it over
 * the session bus. claim() takes a file lock and the bus name, and serve() puts a virtual object
 * on the bus. A call then goes from callRunningCopy() in one process to Service::handleMessage()
 * in the other, which picks a method and leaves the reply to answer().
 */
#include "platform/ApplicationBus.h"

#include "platform/Bundle.h"
#include "platform/Bus.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"

#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>

namespace pelorin::ApplicationBus {

namespace {

const QString path = "/org/pelorin/Pelorin";
// This name sets an Error thrown by a method apart from the bus's own errors: callRunningCopy()
// throws for it and returns nullopt for the others.
const QString failure = "org.pelorin.Pelorin.Failed";

// Both parameters are taken by value because the coroutine may still be waiting after
// handleMessage() has returned and its references are gone.
Task<> answer(QDBusMessage call, Method method)
{
    try {
        const QString text = co_await method.perform(call.arguments().value(0));
        QDBusConnection::sessionBus().send(call.createReply(text));
    } catch (const Error& error) {
        QDBusConnection::sessionBus().send(call.createErrorReply(failure, error.errorDescription()));
    }
}

class Service : public QDBusVirtualObject {
public:
    explicit Service(QList<Method> methods) : QDBusVirtualObject(qApp), m_methods(std::move(methods)) {}

    QString introspect(const QString&) const override
    {
        QString description;
        for (const Method& method : m_methods) {
            const QString argument = QString(R"(<arg type="%1" direction="in"/>)").arg(method.signature);
            description += QString(R"(<method name="%1">%2<arg type="s" direction="out"/></method>)")
                               .arg(method.name, method.signature.isEmpty() ? "" : argument);
        }
        return QString("<interface name=\"%1\">%2</interface>\n").arg(Bundle::identifier, description);
    }

    bool handleMessage(const QDBusMessage& call, const QDBusConnection&) override
    {
        const auto method = std::ranges::find(m_methods, call.member(), &Method::name);
        // The signature has to match exactly, so a method without an argument has an empty one and
        // refuses a call that brings a string.
        if (method == m_methods.end() || method->signature != call.signature())
            return false;
        answer(call, *method);
        return true;
    }

private:
    QList<Method> m_methods;
};

} // namespace

bool claim()
{
    // The lock lasts only as long as its open descriptor, so a static variable keeps it beyond
    // this call. It is filled only after the bus name has been won too.
    static FileDescriptor heldLock;
    makePrivateFolder(Bundle::dataFolder());
    FileDescriptor lock(open(QFile::encodeName(Bundle::dataFolder()), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Where the folder cannot be opened or locked at all, Pelorin still runs.
    if (lock.isOpen() && flock(lock.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && !bus.registerService(Bundle::identifier))
        return false;
    heldLock = std::move(lock);
    return true;
}

bool isAnotherCopyRunning()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(Bundle::identifier).value())
        return true;
    const FileDescriptor folder(open(QFile::encodeName(Bundle::dataFolder()), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A shared lock, let go at once, that the running copy's own lock refuses.
    return folder.isOpen() && flock(folder.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

void serve(QList<Method> methods)
{
    QDBusConnection::sessionBus().registerVirtualObject(path, new Service(std::move(methods)));
}

std::optional<QString> callRunningCopy(const QString& method, const QVariantList& arguments)
{
    // When this time runs out, Qt returns an error under another name than failure, and the result
    // is nullopt.
    constexpr int longestAnswerMilliseconds = 180'000;
    QDBusMessage call = QDBusMessage::createMethodCall(Bundle::identifier, path, Bundle::identifier, method);
    call.setArguments(arguments);
    // Otherwise the bus could launch a copy to take the call, where the caller wants to learn that
    // none runs.
    call.setAutoStartService(false);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply = bus.call(call, QDBus::Block, longestAnswerMilliseconds);
    if (reply.errorName() == failure)
        throw Error(reply.errorMessage());
    return isReply(reply) ? std::optional(reply.arguments().value(0).toString()) : std::nullopt;
}

} // namespace pelorin::ApplicationBus
