#pragma once

#include "platform/SocketTable.h"

// The traffic of processes as comma-separated text. A process is written "name.pid"; the sockets of other users, whose
// processes cannot be told, go together under the pid 0. The calls block: use a worker thread.
namespace pelorin::TrafficReport {

// The header ",bytes_in,bytes_out,", then a line with the bytes that each process moves in the second that the call
// takes. Absent when the kernel does not tell.
std::optional<QString> processes();
QString processes(const QList<OpenSocket>& before, const QList<OpenSocket>& after, double seconds);
// Also counts the sockets that closed in between, with their owners as they were before.
QString processes(const QList<OpenSocket>& before, const QHash<quint32, qint32>& ownersBefore,
                  const QList<OpenSocket>& closed, const QList<OpenSocket>& after, double seconds);

// A header, then each process with its sockets, which are written "tcp4 192.0.2.1:80<->*:*" or "udp6 ::1.53<->*.*".
// The columns after the first are the interface, the state, and the bytes received and sent so far.
std::optional<QString> connections();

} // namespace pelorin::TrafficReport
