#pragma once

#include <QString>

#include <optional>

namespace pelorin {

std::optional<QByteArray> sha256OfFile(const QString& path);

// Whether the bundle's file "Signature" is this key's Ed25519 signature over the identifier and everything else in the
// bundle. No key, no trust. packaging/image.py signs; docs/updates.md has the format.
bool isSignedBundle(const QString& bundle, const QString& identifier, const QByteArray& publicKey);
// Whether the signature is this key's Ed25519 signature over the file's bytes.
bool isSignedFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey);

} // namespace pelorin
