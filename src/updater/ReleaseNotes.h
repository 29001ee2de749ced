#pragma once

#include <QStringList>

namespace pelorin {

// The release notes as the update window shows them, one paragraph a line: without marks that would reach beyond the
// line or turn it around, and cut to what a window can hold.
QStringList shownNotes(const QStringList& notes);

} // namespace pelorin
