#pragma once

#include <QString>

#include <optional>

// Stored shortcuts name keys by their place on the keyboard, in a numbering of their own.
namespace pelorin::KeyCodes {

std::optional<quint8> toNative(quint32 storedCode);
std::optional<quint32> fromNative(quint32 nativeCode);

// What is printed on the key: a fixed name, or its character in the current layout.
std::optional<QString> label(quint32 storedCode);

} // namespace pelorin::KeyCodes
