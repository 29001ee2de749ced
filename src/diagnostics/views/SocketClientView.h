#pragma once

#include "diagnostics/SocketClientModel.h"
#include "kit/Page.h"

namespace pelorin {

class SocketClientView : public Page {
public:
    SocketClientView();

private:
    void hideEvent(QHideEvent*) override;
    void connectToHost();
    void send();

    View connectionBar();
    View connectButton();
    View sessionCard();
    View sendBar();

    QProperty<QString> m_message;
    SocketClientModel m_model;
};

} // namespace pelorin
