/*
 * Declares the speed test page, which owns the model that runs the test and derives its views and
 * layout from it.
 */
#pragma once

#include "diagnostics/SpeedTestModel.h"
#include "diagnostics/views/SpeedGauge.h"
#include "kit/Page.h"
#include "kit/Popover.h"

namespace pelorin {

class SpeedTestView : public Page {
public:
    // Any query starts a test at once.
    explicit SpeedTestView(const std::optional<QString>& query, SpeedTestSources = SpeedTestSources::system(),
                           Clock& = Clock::system());

private:
    using Phase = SpeedTestModel::Phase;

    View testCard();
    View dial();
    View providerColumn();
    View serverColumn();
    View statusLine();
    View tiles();
    void toggleHistory();

    bool isNarrow() const;
    int dialDiameter() const;
    bool isFresh() const;
    GaugeReading reading() const;

    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent*) override;

    SpeedTestModel m_model;
    // The room for the content.
    QProperty<QSize> m_page{QSize(0, 0)};
    // Both views are built in the constructor and kept for their widgets.
    View m_body;
    View m_historyButton;
    // Becomes null by itself when the popover is deleted, so toggleHistory cannot meet a dangling
    // pointer.
    QPointer<Popover> m_history;
};

} // namespace pelorin
