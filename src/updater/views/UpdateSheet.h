#pragma once

#include "kit/Window.h"
#include "updater/UpdateChecker.h"

namespace pelorin {

// The "Software Update" window, a dialog. Whoever owns it shows and hides it as the updater's isPresented says.
class UpdateSheet : public Window {
public:
    explicit UpdateSheet(UpdateChecker& = UpdateChecker::shared());

    QString title() const;
    QString subtitle() const;
    // The title of the button that starts the update; none when nothing can be downloaded for this copy.
    QString actionTitle() const;

private:
    void closeEvent(QCloseEvent*) override;
    View offerButtons();
    QString offerText() const;
    QString progressText() const;
    QString savedText() const;

    UpdateChecker& updater;
    QPropertyNotifier m_messageWatch;
};

} // namespace pelorin
