#include "platform/PackageKit.h"

#include "platform/Bus.h"
#include "platform/Completion.h"
#include "platform/Error.h"

#include <QDBusObjectPath>

namespace pelorin::PackageKit {

namespace {

const QString service = "org.freedesktop.PackageKit";
const BusObject daemon{QDBusConnection::SystemBus, service, "/org/freedesktop/PackageKit", service};
const BusObject busDaemon{QDBusConnection::SystemBus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus"};

// PackageKit's exit code for a transaction that did what it was asked.
constexpr uint exitSuccess = 1;
// No transaction flag: the package is not from a repository that the system trusts, which PackageKit lets an
// administrator allow. Its signature has been checked before.
constexpr quint64 noFlags = 0;
// A password prompt waits for a person.
constexpr double transactionTimeout = 3600;

const QString stopped = "PackageKit stopped before it was done.";

// The bus's own errors are told in its words, such as "Message recipient disconnected from message bus without
// replying", so they are said in a sentence; PackageKit's own say what it refused.
Error replyError(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner")
        return Error("PackageKit isn't running.");
    // The bus starts it on demand, which can fail or take too long.
    if (name.startsWith("org.freedesktop.DBus.Error.Spawn.") || name == "org.freedesktop.DBus.Error.TimedOut")
        return Error("PackageKit couldn't be started.");
    if (name == "org.freedesktop.DBus.Error.AccessDenied")
        return Error("The system bus doesn't let Pelorin reach PackageKit.");
    // No reply, a time-out, or a transaction that is gone.
    if (name.startsWith("org.freedesktop.DBus.Error."))
        return Error(stopped);
    const QString message = reply.errorMessage().trimmed();
    return Error(message.isEmpty() ? QString("PackageKit refused the installation.") : message);
}

} // namespace

Task<bool> isAvailable()
{
    const QDBusMessage owned = co_await busDaemon.call("NameHasOwner", {service});
    if (isReply(owned) && owned.arguments().value(0).toBool())
        co_return true;
    const QDBusMessage activatable = co_await busDaemon.call("ListActivatableNames");
    co_return isReply(activatable) && activatable.arguments().value(0).toStringList().contains(service);
}

Task<> installFiles(QStringList paths, RunToken token)
{
    const QDBusMessage created = co_await daemon.call("CreateTransaction", {}, 30);
    if (!isReply(created))
        throw replyError(created);
    const BusObject transaction{QDBusConnection::SystemBus, service,
                                created.arguments().value(0).value<QDBusObjectPath>().path(), service + ".Transaction"};

    // The signals are heard before the call that may end the transaction at once.
    const auto listener = std::make_shared<QObject>();
    Completion<uint> finished;
    const auto reason = std::make_shared<QString>();
    transaction.listen(listener.get(), "ErrorCode",
                       [reason](const QVariantList& arguments) { *reason = arguments.value(1).toString().trimmed(); });
    transaction.listen(listener.get(), "Finished",
                       [finished](const QVariantList& arguments) { finished.resolve(arguments.value(0).toUInt()); });
    // A daemon that ends, or is ended, sends no Finished.
    busDaemon.listen(listener.get(), "NameOwnerChanged", [finished](const QVariantList& arguments) {
        if (arguments.value(0) == service && arguments.value(2).toString().isEmpty())
            finished.reject(std::make_exception_ptr(Error(stopped)));
    });

    // "interactive" lets PackageKit ask for the password rather than refuse.
    const QDBusMessage hinted = co_await transaction.call("SetHints", {QStringList{"interactive=true"}});
    if (!isReply(hinted))
        throw replyError(hinted);
    const QDBusMessage started =
        co_await transaction.call("InstallFiles", {QVariant::fromValue(noFlags), paths}, transactionTimeout);
    if (!isReply(started))
        throw replyError(started);
    const uint exit = co_await finished;
    if (token.isStale())
        co_return;
    if (exit != exitSuccess)
        throw Error(reason->isEmpty() ? QString("The installation was stopped.") : *reason);
}

} // namespace pelorin::PackageKit
