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

    // Says "You're offline" instead while there is no connection.
    static View failure(const QString& title, const QString& message, Action retry = {});

    operator View() const;
};

} // namespace pelorin
