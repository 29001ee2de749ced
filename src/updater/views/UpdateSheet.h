#pragma once

#include "kit/Window.h"
#include "updater/UpdateChecker.h"

namespace pelorin {

// The "Software Update" window. Whoever owns it shows and hides it as the updater's isPresented says.
class UpdateSheet : public Window {
public:
    explicit UpdateSheet(UpdateChecker& = UpdateChecker::shared());

    QString title() const;
    QString subtitle() const;

private:
    void closeEvent(QCloseEvent*) override;
    View offerButtons();

    UpdateChecker& updater;
};

} // namespace pelorin
