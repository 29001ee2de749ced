/*
 * Hands work to the Qt event loop and ends the process without running destructors.
 */
#include "platform/MainThread.h"

#include <QCoreApplication>

#include <cstdio>

#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

namespace pelorin {

void postToMainThread(std::function<void()> work)
{
    // Queued even when called on the main thread, so work never runs inside the caller.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void exitProcess(int status)
{
    // _Exit need not flush buffered output.
    std::fflush(nullptr);
#if __has_feature(address_sanitizer)
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

} // namespace pelorin
