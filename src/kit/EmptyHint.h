#pragma once

#include "kit/MacTool.h"
#include "kit/View.h"

namespace pelorin {

// What a page shows in place of results. Designated initialisers make one; it converts to its view.
struct EmptyHint {
    QString symbol;
    QString title;
    QString message;
    std::optional<MacTool> tool;
    QStringList examples;
    QString actionTitle;
    Action action;
    int minHeight = 320;

    // Whether a connection could mend the failure.
    enum class Cause { network, local };

    // For a failure of the network, says "You're offline" instead while there is no connection.
    static View failure(const QString& title, const QString& message, Action retry = {}, Cause = Cause::network);

    operator View() const;
};

} // namespace pelorin
