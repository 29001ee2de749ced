#pragma once

#include "diagnostics/SocketLine.h"
#include "kit/View.h"

#include <QLocale>

namespace pelorin {

// The log of the TCP/UDP client, which scrolls to every new line. Only the newest lines have views until the user
// scrolls back, so that what a flood costs does not depend on its size. The lines must outlive the view.
View SessionLog(const Observed<QList<SocketLine>>& lines, Value<ByteFormat>);

// Reads out what the session tells and what the host sends as the lines come, not what was sent. What arrives less than
// a second after the last reading is read with what follows it, so that a host that floods is not read out line by
// line.
void announceSession(QWidget* owner, const Observed<QList<SocketLine>>& lines, Value<ByteFormat>);

// "14:05:09" or "2:05:09 PM"
QString logTimeText(const QDateTime&, const QLocale& = {});

} // namespace pelorin
