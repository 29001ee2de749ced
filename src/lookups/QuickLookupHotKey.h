/*
 * Declares the settings of the quick lookup shortcut and the shared object that owns its key grab.
 */
#pragma once

#include "lookups/HotKeyCombo.h"
#include "platform/Defaults.h"

namespace pelorin {

class KeyGrab;

inline const Setting<bool> quickLookupEnabled{"quickLookupEnabled", true};

bool isQuickLookupEnabled();
HotKeyCombo storedHotKeyCombo();

class QuickLookupHotKey {
public:
    static QuickLookupHotKey& shared();
    // Defined in the source file, because unique_ptr needs the complete KeyGrab to delete it.
    ~QuickLookupHotKey();

    // Brings the registration in line with the settings.
    void registerHotKey();
    void unregister();
    void save(HotKeyCombo);

    std::function<void()> handler = [] {};

private:
    std::unique_ptr<KeyGrab> m_grab;
};

} // namespace pelorin
