#pragma once

#include "core/IPDetails.h"
#include "kit/View.h"
#include "platform/Clock.h"

namespace pelorin {

// The capsule that confirms a copy, or with a symbol gives a short notice.
class CopyToast {
public:
    explicit CopyToast(Clock& clock) : m_clock(clock) {}
    static CopyToast& shared();

    void show(const QString& text, std::optional<QString> symbol = std::nullopt);

    QProperty<std::optional<QString>> value;
    QProperty<std::optional<QString>> symbol;
    QProperty<int> token;

private:
    Clock& m_clock;
    Run m_hide;
};

// Shows the shared toast over a window, at its top or bottom edge.
void installCopyToastHost(QWidget* window, Qt::Edge);

void copyToPasteboard(const QString& text);
void copyWithToast(const QString& text);

MenuItems IPCopyMenu(const IPDetails&);

} // namespace pelorin
