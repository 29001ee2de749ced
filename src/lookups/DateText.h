#pragma once

#include "core/Strings.h"

#include <QDateTime>

namespace pelorin {

// The long date and its distance from now: "August 14, 2031 (in 4 years)". A text that is no date stays as it is.
QString registryDateText(const QString& text, const QDateTime& now = QDateTime::currentDateTime());

} // namespace pelorin
