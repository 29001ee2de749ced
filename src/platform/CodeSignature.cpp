/*
 * Verifies Ed25519 signatures over a single file or over a whole folder tree. For a tree,
 * signedListing() walks the folder and builds one byte string from the identifier and the sorted
 * names with their descriptions from describe(); isSignature() then checks the stored signature
 * against that string. A single file is checked over its raw bytes. Whatever can't be read or
 * described makes the answer false.
 */
#include "platform/CodeSignature.h"

#include "platform/Files.h"

#include <QDirIterator>

#include <openssl/evp.h>

#include <map>

#include <sys/stat.h>

namespace pelorin {

namespace {

const QString signatureName = "Signature";
constexpr qint64 signatureSize = 64;

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const uchar* bytes(const QByteArray& data)
{
    return reinterpret_cast<const uchar*>(data.constData());
}

// Files are described by kind and digest. lstat() doesn't follow links, so a symbolic link, like a
// socket or a device, has no description, and signedListing() then fails for the whole bundle.
std::optional<QByteArray> describe(const QString& path)
{
    struct stat status{};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return "folder";
    const auto digest = S_ISREG(status.st_mode) ? sha256OfFile(path) : std::nullopt;
    if (!digest)
        return std::nullopt;
    // The owner's execute bit is part of the message: mode 0755 gives "program " and 0644 "file ",
    // so changing it breaks the signature.
    return (status.st_mode & S_IXUSR ? "program " : "file ") + digest->toHex();
}

std::optional<QByteArray> signedListing(const QString& bundle, const QString& identifier)
{
    // The map orders by the bytes of the names, so the listing doesn't depend on the order in
    // which the folder is walked.
    std::map<QByteArray, QByteArray> entries;
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (QDirIterator walk(bundle, everything, QDirIterator::Subdirectories); walk.hasNext();) {
        // Cuts the bundle's path and the slash after it: for "/opt/app", "/opt/app/bin/x" becomes
        // "bin/x". The bundle's path must therefore come without a slash at its end.
        const QString name = walk.next().sliced(bundle.size() + 1);
        const auto description = describe(walk.filePath());
        if (!description)
            return std::nullopt;
        // The signature can't cover itself. Only the one at the top is left out; "bin/Signature"
        // is listed like other files.
        if (name != signatureName)
            entries[QFile::encodeName(name)] = *description;
    }
    // A zero byte ends each piece. No file name can contain one, so two different trees can't run
    // together into the same listing.
    QByteArray listing = identifier.toUtf8() + '\0';
    for (const auto& [name, description] : entries)
        listing += name + '\0' + description + '\0';
    return listing;
}

bool isSignature(const QByteArray& signature, const QByteArray& message, const QByteArray& publicKey)
{
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), size_t(publicKey.size())),
        &EVP_PKEY_free);
    const DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // OpenSSL gives no key for raw bytes of the wrong length, so that case is false. Ed25519 does
    // its own hashing, hence no digest is named.
    return key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), bytes(signature), size_t(signature.size()), bytes(message),
                            size_t(message.size())) == 1;
}

} // namespace

std::optional<QByteArray> sha256OfFile(const QString& path)
{
    QFile file(path);
    const DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!file.open(QIODevice::ReadOnly) || EVP_DigestInit(context.get(), EVP_sha256()) != 1)
        return std::nullopt;
    for (QByteArray piece; !(piece = file.read(1 << 18)).isEmpty();)
        EVP_DigestUpdate(context.get(), piece.constData(), size_t(piece.size()));
    QByteArray digest(32, 0);
    // read() returns nothing both at the end and on an error; only error() tells a complete digest
    // from one of a file cut short.
    if (file.error() != QFile::NoError ||
        EVP_DigestFinal(context.get(), reinterpret_cast<uchar*>(digest.data()), nullptr) != 1)
        return std::nullopt;
    return digest;
}

bool isSignedBundle(const QString& bundle, const QString& identifier, const QByteArray& publicKey)
{
    const QString signaturePath = bundle + '/' + signatureName;
    // A missing file has size 0, so an unsigned bundle is refused before its tree is walked and
    // hashed.
    if (QFileInfo(signaturePath).size() != signatureSize)
        return false;
    const auto listing = signedListing(bundle, identifier);
    const auto signature = readFile(signaturePath);
    return listing && signature && isSignature(*signature, *listing, publicKey);
}

bool isSignedFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey)
{
    const auto contents = signature.size() == signatureSize ? readFile(path) : std::nullopt;
    return contents && isSignature(signature, *contents, publicKey);
}

} // namespace pelorin
