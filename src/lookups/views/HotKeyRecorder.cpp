/*
 * Records a new global shortcut by filtering the key events of the whole application. Starting
 * gives up the current hot key and installs the filter, and stopRecording() undoes both. Escape,
 * an accepted combination, a second click and hiding the widget all end there.
 */
#include "lookups/views/HotKeyRecorder.h"

#include "kit/Button.h"
#include "lookups/QuickLookupHotKey.h"
#include "platform/KeyCodes.h"

#include <QApplication>
#include <QKeyEvent>

namespace pelorin {

HotKeyRecorder::HotKeyRecorder() : Box(StackLayout::Kind::row)
{
    const auto title = [this] { return m_isRecording ? "Press shortcut…" : storedHotKeyCombo().displayText(); };
    stack().append(Button{title, [this] { m_isRecording ? stopRecording() : startRecording(); }}
                       .help("Click, then press the new shortcut")
                       .widget());
    stack().append(Button{"Reset", [] { QuickLookupHotKey::shared().save({}); }, borderless}
                       .visible([] { return storedHotKeyCombo() != HotKeyCombo(); })
                       .widget());
}

void HotKeyRecorder::startRecording()
{
    m_isRecording = true;
    // While it stays registered, pressing the current combination would trigger it instead of
    // reaching the recorder.
    QuickLookupHotKey::shared().unregister();
    qApp->installEventFilter(this);
}

void HotKeyRecorder::stopRecording()
{
    // Hiding calls this even when nothing is being recorded, and must not register the hot key
    // again then.
    if (!m_isRecording)
        return;
    m_isRecording = false;
    qApp->removeEventFilter(this);
    QuickLookupHotKey::shared().registerHotKey();
}

void HotKeyRecorder::handleKeyDown(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape)
        return stopRecording();
    // Modifier keys have no code of their own; they are on the way to a combination.
    const auto keyCode = KeyCodes::fromNative(event.nativeScanCode());
    if (!keyCode)
        return;
    const quint32 modifiers = carbonModifiers(event.modifiers());
    // Shift alone, or no modifier, is refused and recording goes on: Shift+K is ordinary typing,
    // while Ctrl+Shift+K leaves a bit set after the mask.
    if ((modifiers & ~HotKeyCombo::shift) == 0)
        return QApplication::beep();
    QuickLookupHotKey::shared().save({*keyCode, modifiers});
    stopRecording();
}

bool HotKeyRecorder::eventFilter(QObject*, QEvent* event)
{
    // Accepting the override makes Qt deliver the key as a normal press instead of firing a
    // shortcut of the application.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    else if (event->type() == QEvent::KeyPress)
        handleKeyDown(*static_cast<QKeyEvent*>(event));
    else
        return false;
    return true;
}

} // namespace pelorin
