#pragma once

#include "kit/Box.h"

namespace pelorin {

// Shows the global shortcut and records a new one. A recording ends when the recorder goes away.
class HotKeyRecorder : public Box {
public:
    HotKeyRecorder();

private:
    void startRecording();
    void stopRecording();
    void handleKeyDown(const QKeyEvent&);

    bool eventFilter(QObject*, QEvent*) override;
    void hideEvent(QHideEvent*) override { stopRecording(); }

    QProperty<bool> m_isRecording;
};

} // namespace pelorin
