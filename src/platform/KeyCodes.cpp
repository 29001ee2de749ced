/*
 * Translates key codes through one table that pairs each stored code with the kernel's code for
 * the same key. X11 codes are derived from the kernel's by adding nativeOffset, so the table holds
 * none. A code outside the table gives nullopt in both directions. Labels come from the table too,
 * but for keys that follow the layout the X server is asked first.
 */
#include "platform/KeyCodes.h"

#include "platform/X11Connection.h"

#include <linux/input-event-codes.h>
#include <xcb/xcb_keysyms.h>

namespace pelorin::KeyCodes {

namespace {

// X11 numbers keys as the kernel does, plus this.
constexpr int nativeOffset = 8;

// One key of the table. The label of a key with followsLayout is only the fallback for when the
// layout yields no usable character; for the others it is final.
struct Key {
    quint32 stored;
    int kernel;
    const char* label;
    bool followsLayout = false;
};

// clang-format off
constexpr Key keys[] = {
    {0, KEY_A, "A", true},  {1, KEY_S, "S", true},  {2, KEY_D, "D", true},  {3, KEY_F, "F", true},
    {4, KEY_H, "H", true},  {5, KEY_G, "G", true},  {6, KEY_Z, "Z", true},  {7, KEY_X, "X", true},
    {8, KEY_C, "C", true},  {9, KEY_V, "V", true},  {10, KEY_102ND, "<", true}, {11, KEY_B, "B", true},
    {12, KEY_Q, "Q", true}, {13, KEY_W, "W", true}, {14, KEY_E, "E", true}, {15, KEY_R, "R", true},
    {16, KEY_Y, "Y", true}, {17, KEY_T, "T", true}, {18, KEY_1, "1", true}, {19, KEY_2, "2", true},
    {20, KEY_3, "3", true}, {21, KEY_4, "4", true}, {22, KEY_6, "6", true}, {23, KEY_5, "5", true},
    {24, KEY_EQUAL, "=", true}, {25, KEY_9, "9", true}, {26, KEY_7, "7", true}, {27, KEY_MINUS, "-", true},
    {28, KEY_8, "8", true}, {29, KEY_0, "0", true}, {30, KEY_RIGHTBRACE, "]", true}, {31, KEY_O, "O", true},
    {32, KEY_U, "U", true}, {33, KEY_LEFTBRACE, "[", true}, {34, KEY_I, "I", true}, {35, KEY_P, "P", true},
    {37, KEY_L, "L", true}, {38, KEY_J, "J", true}, {39, KEY_APOSTROPHE, "'", true}, {40, KEY_K, "K", true},
    {41, KEY_SEMICOLON, ";", true}, {42, KEY_BACKSLASH, "\\", true}, {45, KEY_N, "N", true}, {46, KEY_M, "M", true},
    {50, KEY_GRAVE, "`", true},
    {36, KEY_ENTER, "Return"}, {43, KEY_COMMA, ","}, {44, KEY_SLASH, "/"}, {47, KEY_DOT, "."}, {48, KEY_TAB, "Tab"},
    {49, KEY_SPACE, "Space"}, {51, KEY_BACKSPACE, "Backspace"}, {53, KEY_ESC, "Esc"},
    {65, KEY_KPDOT, "."}, {67, KEY_KPASTERISK, "*"}, {69, KEY_KPPLUS, "+"}, {75, KEY_KPSLASH, "/"},
    {76, KEY_KPENTER, "Enter"}, {78, KEY_KPMINUS, "-"}, {82, KEY_KP0, "0"}, {83, KEY_KP1, "1"}, {84, KEY_KP2, "2"},
    {85, KEY_KP3, "3"}, {86, KEY_KP4, "4"}, {87, KEY_KP5, "5"}, {88, KEY_KP6, "6"}, {89, KEY_KP7, "7"},
    {91, KEY_KP8, "8"}, {92, KEY_KP9, "9"},
    {122, KEY_F1, "F1"}, {120, KEY_F2, "F2"}, {99, KEY_F3, "F3"}, {118, KEY_F4, "F4"}, {96, KEY_F5, "F5"},
    {97, KEY_F6, "F6"}, {98, KEY_F7, "F7"}, {100, KEY_F8, "F8"}, {101, KEY_F9, "F9"}, {109, KEY_F10, "F10"},
    {103, KEY_F11, "F11"}, {111, KEY_F12, "F12"},
    {114, KEY_INSERT, "Insert"}, {115, KEY_HOME, "Home"}, {116, KEY_PAGEUP, "Page Up"}, {117, KEY_DELETE, "Del"},
    {119, KEY_END, "End"}, {121, KEY_PAGEDOWN, "Page Down"},
    {123, KEY_LEFT, "←"}, {124, KEY_RIGHT, "→"}, {125, KEY_DOWN, "↓"}, {126, KEY_UP, "↑"},
};
// clang-format on

template <typename Field>
const Key* findKey(Field Key::* field, Field value)
{
    // Searches by whichever member is passed, so the same table serves both directions. The
    // pointer leads into the constant table and stays valid.
    const Key* key = std::ranges::find(keys, value, field);
    return key == std::end(keys) ? nullptr : key;
}

// Opens a connection of its own and loads the keyboard mapping on each call, so a label costs
// round trips to the X server.
std::optional<QChar> layoutCharacter(quint8 nativeCode)
{
    const X11Connection display;
    if (!display.get())
        return std::nullopt;
    xcb_key_symbols_t* layout = xcb_key_symbols_alloc(display.get());
    // Column 0 is the symbol without Shift, so letters come in lower case and label() raises them.
    const xcb_keysym_t symbol = xcb_key_symbols_get_keysym(layout, nativeCode, 0);
    xcb_key_symbols_free(layout);
    // Up to 0xFF a key symbol is its Latin-1 character.
    return symbol > 0x20 && symbol <= 0xFF ? std::optional(QChar(symbol)) : std::nullopt;
}

} // namespace

// Stored 0 is the A key, kernel code 30, and gives 38. Every kernel code in the table plus 8 fits
// a quint8.
std::optional<quint8> toNative(quint32 storedCode)
{
    const Key* key = findKey(&Key::stored, storedCode);
    return key ? std::optional<quint8>(key->kernel + nativeOffset) : std::nullopt;
}

// 0 is a valid result, the A key, so callers must test the optional and not the number.
std::optional<quint32> fromNative(quint32 nativeCode)
{
    // Subtracts as int: a native code below 8 becomes negative and matches no key, where unsigned
    // arithmetic would wrap.
    const Key* key = findKey(&Key::kernel, int(nativeCode) - nativeOffset);
    return key ? std::optional(key->stored) : std::nullopt;
}

std::optional<QString> label(quint32 storedCode)
{
    const Key* key = findKey(&Key::stored, storedCode);
    if (!key)
        return std::nullopt;
    // On a German layout, stored 41 gives "ö" and so the label "Ö" instead of ";". Dead keys and
    // Cyrillic letters have symbols above 0xFF and fall back to the table.
    const auto character = key->followsLayout ? layoutCharacter(quint8(key->kernel + nativeOffset)) : std::nullopt;
    return character ? QString(character->toUpper()) : QString(key->label);
}

} // namespace pelorin::KeyCodes
