/*
 * Holds the certificate parser against three kinds of input: the system's trust store, where
 * OpenSSL supplies the expected values, certificates freshly made by the openssl command, and
 * structures put together byte by byte. The helpers element and name build the last kind, which
 * allows forms that a real tool would not write. The remaining tests call the parser's parts
 * directly: decoding of strings, reading of one element's header and reading of times. Names are
 * expected in escaped form throughout, so that what is shown cannot hide characters.
 */
#include "domain/X509.h"

#include "core/OutsideText.h"
#include "domain/CertificateText.h"

#include "support/Support.h"

#include <QtEndian>

#include <openssl/pem.h>

namespace pelorin {
namespace {

// Returns the first attribute of that type as text, or nothing when the name has none.
std::optional<QString> opensslAttribute(const X509_NAME* name, int type)
{
    // The search begins after the given index, so -1 includes the first entry.
    const int index = X509_NAME_get_index_by_NID(name, type, -1);
    if (index < 0)
        return std::nullopt;
    unsigned char* utf8 = nullptr;
    const int size = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    const QString text = QString::fromUtf8(reinterpret_cast<char*>(utf8), size);
    // OpenSSL allocated the buffer, and the string above has its own copy of the text by now.
    OPENSSL_free(utf8);
    return text;
}

TEST(X509, AgreesWithOpenSSLOnTheSystemsTrustStore)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> store(BIO_new_file("/etc/ssl/certs/ca-certificates.crt", "r"),
                                                          BIO_free);
    int count = 0;
    // Reading ends when no further certificate is found. The leading colons pick OpenSSL's type,
    // since X509 alone means the parser under test here.
    while (::X509* certificate = PEM_read_bio_X509(store.get(), nullptr, nullptr, nullptr)) {
        // A null pointer makes i2d_X509 allocate the buffer itself, which is why it is released
        // with OPENSSL_free below.
        unsigned char* der = nullptr;
        const int size = i2d_X509(certificate, &der);
        const X509::Parsed parsed = X509::parse({der, size});

        const auto organization = opensslAttribute(X509_get_issuer_name(certificate), NID_organizationName);
        const auto common = opensslAttribute(X509_get_issuer_name(certificate), NID_commonName);
        tm expiry{};
        ASN1_TIME_to_tm(X509_get0_notAfter(certificate), &expiry);
        // The issuer reads “organization (common name)”, falls back to whichever of the two
        // exists, and is null when neither does.
        EXPECT_EQ(parsed.issuer, organization && common ? *organization + " (" + *common + ')'
                                 : organization         ? organization
                                                        : common);
        EXPECT_EQ(parsed.subjectCN, opensslAttribute(X509_get_subject_name(certificate), NID_commonName));
        // The broken-down time is in UTC, which timegm assumes; mktime would shift it by the local
        // zone.
        EXPECT_EQ(parsed.notAfter, QDateTime::fromSecsSinceEpoch(timegm(&expiry)));

        OPENSSL_free(der);
        X509_free(certificate);
        ++count;
    }
    // Without this, a store with no certificates would pass with nothing compared.
    EXPECT_GT(count, 100);
}

// Writes one DER element with a length of two bytes whatever its size: five bytes of content give
// 82 00 05. The content must stay below 65536 bytes.
QByteArray element(char tag, const QByteArray& content)
{
    const quint16 length = qToBigEndian(quint16(content.size()));
    // The inner parentheses matter: tag + '\x82' would add two characters as numbers instead of
    // joining them.
    return tag + ('\x82' + QByteArray(reinterpret_cast<const char*>(&length), 2)) + content;
}

// The type is the last byte of an object identifier under 2.5.4, where 3 is the common name and 10
// the organization. The string's tag is UTF8String unless given.
struct Attribute {
    char type;
    QByteArray value;
    char stringTag = 0x0C;
};

QByteArray name(const QList<Attribute>& attributes)
{
    QByteArray parts;
    // From the outside in: a set, a sequence, then the identifier and the string. The bytes 55 04
    // encode 2.5.4, to which the type is appended.
    for (const auto& [type, value, stringTag] : attributes)
        parts += element(0x31, element(0x30, element(0x06, QByteArray("\x55\x04") + type) + element(stringTag, value)));
    return element(0x30, parts);
}

TEST(X509, FindsTheFieldsWithAndWithoutAVersion)
{
    const QByteArray blank = element(0x30, "");
    // The two blanks take the places of serial number and signature algorithm. The issuer lists
    // its common name first and a second organization last, yet the first organization is
    // expected, in front. The start is a UTCTime and the end a GeneralizedTime; the subject's
    // common name uses two bytes a character, hence the explicit size for content with zero bytes.
    const QByteArray fields = blank + blank + name({{3, "Acme R1"}, {10, "Acme Trust"}, {10, "Later"}}) +
                              element(0x30, element(0x17, "200101000000Z") + element(0x18, "20510203040506Z")) +
                              name({{10, "Shop"}, {3, QByteArray("\0s\0h\0\n\0p", 8), 0x1E}});
    // Two sequences are wrapped around the fields: the certificate and its signed part.
    const auto parse = [](const QByteArray& signedPart) {
        return X509::parse(element(0x30, element(0x30, signedPart)));
    };
    const X509::Parsed expected{"Acme Trust (Acme R1)", "sh\\np", QDateTime({2051, 2, 3}, {4, 5, 6}, Qt::UTC)};

    // The last blank is the public key's place. Six elements are enough without a version, but
    // with one the same number leaves the key out, and the result is then empty as a whole, not
    // partly filled.
    EXPECT_EQ(parse(fields + blank), expected);
    EXPECT_EQ(parse(element('\xA0', "") + fields + blank), expected);
    EXPECT_EQ(parse(element('\xA0', "") + fields), X509::Parsed{});
}

TEST(X509, ReadsTheNamesOfCertificatesMadeWithEachStringType)
{
    // The masks of OpenSSL's string types: BMPString, T61String and UTF8String.
    for (const char* mask : {"MASK:0x800", "MASK:0x4", "utf8only"}) {
        // Base64 carries the binary certificate through the shell's text output. The certificate
        // is self-signed, so the subject given here is also its issuer, which lets one name test
        // both fields.
        const QString der =
            shell(QString("cd && printf '[req]\\ndistinguished_name=dn\\nstring_mask=%1\\n[dn]\\n' >types.cnf && "
                          "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes "
                          "-keyout types.key -config types.cnf -utf8 -subj '/O=Zürich Trust/CN=bmp.test' "
                          "-outform DER 2>/dev/null | base64 -w0")
                      .arg(mask));
        const X509::Parsed parsed = X509::parse(QByteArray::fromBase64(der.toLatin1()));
        EXPECT_EQ(parsed.subjectCN, "bmp.test") << mask;
        EXPECT_EQ(parsed.issuer, "Zürich Trust (bmp.test)") << mask;
    }
}

TEST(X509, DecodesEachStringTypeAndEscapesWhatWouldNotReadAsItIs)
{
    struct Case {
        quint8 tag;
        QByteArray content;
        QString text;
    };
    // Whatever cannot be decoded appears byte by byte. In the two-byte type a surrogate pair gives
    // one character, while a lone D800 and an odd last byte are escaped; in the four-byte type
    // 00110000 lies above the last code point. Tag 0x14 reads E9 as Latin-1, whereas 0x13 allows
    // ASCII only. For UTF-8, the overlong C0 AF, the encoded surrogate and the cut-off sequence
    // are refused. A real backslash is doubled, so it cannot pass for an escape.
    const QList<Case> cases{
        {0x1E, QByteArray::fromHex("0062006d0070"), "bmp"},
        {0x1E, QByteArray::fromHex("005a00fc2603d83dde00"), "Zü☃😀"},
        {0x1E,
         QByteArray::fromHex("d8000061"
                             "0062"
                             "00"),
         "\\xD8\\x00ab\\x00"},
        {0x1C,
         QByteArray::fromHex("000000e90001f600"
                             "00110000"
                             "0000"),
         "é😀\\x00\\x11\\x00\\x00\\x00\\x00"},
        {0x14, "Caf\xE9", "Café"},
        {0x13, "Caf\xE9", "Caf\\xE9"},
        {0x16, "a@b", "a@b"},
        {0x0C, "Z\xC3\xBCrich", "Zürich"},
        {0x0C, "sh\xFFp \xC0\xAF \xED\xA0\x80 \xE2\x82", "sh\\xFFp \\xC0\\xAF \\xED\\xA0\\x80 \\xE2\\x82"},
        {0x0C, QByteArray("a\0b\nc\r\td\x1B\x7F", 10), "a\\0b\\nc\\r\\td\\x1B\\x7F"},
        {0x0C, "back\\slash", "back\\\\slash"},
        {0x0C, "\xC2\x85 \xE2\x80\xAEmoc.elgoog \xE2\x80\xA8", "\\u0085 \\u202Emoc.elgoog \\u2028"},
    };
    for (const auto& [tag, content, text] : cases)
        EXPECT_EQ(X509::decodedText(tag, content), text) << content.toHex().toStdString();
    // Text that is already decoded goes through the same escapes.
    EXPECT_EQ(escapedText(QString("Old\nShop") + QChar(0)), QString("Old\\nShop\\0"));
}

TEST(X509, EscapesEveryFormatCharacterSoThatNoNamePassesForAnother)
{
    // Zero-width space, non-joiner and joiner, word joiner, byte order mark, Arabic letter mark, Mongolian vowel
    // separator, soft hyphen, the marks, embeddings, overrides and isolates of direction, and a tag character.
    const QList<std::pair<char32_t, QString>> cases{
        {0x200B, "\\u200B"}, {0x200C, "\\u200C"}, {0x200D, "\\u200D"}, {0x2060, "\\u2060"}, {0xFEFF, "\\uFEFF"},
        {0x061C, "\\u061C"}, {0x180E, "\\u180E"}, {0x00AD, "\\u00AD"}, {0x200E, "\\u200E"}, {0x200F, "\\u200F"},
        {0x202A, "\\u202A"}, {0x202B, "\\u202B"}, {0x202C, "\\u202C"}, {0x202D, "\\u202D"}, {0x202E, "\\u202E"},
        {0x2066, "\\u2066"}, {0x2067, "\\u2067"}, {0x2068, "\\u2068"}, {0x2069, "\\u2069"}, {0xE0041, "\\U000E0041"},
    };
    // Both ways in are tried, as text and as UTF-8 bytes from a certificate. The tag character
    // lies beyond U+FFFF, so it takes two QChars and the longer escape with eight digits.
    for (const auto& [format, escape] : cases) {
        const QString name = "pay" + QStringView(QChar::fromUcs4(format)).toString() + "pal.com";
        EXPECT_EQ(escapedText(name), "pay" + escape + "pal.com");
        EXPECT_EQ(X509::decodedText(0x0C, name.toUtf8()), "pay" + escape + "pal.com");
    }
    // Letters of other scripts, accents and spaces stay as they are.
    EXPECT_EQ(escapedText(u"Zürich ق ñ 東京"), u"Zürich ق ñ 東京");
}

TEST(X509, RefusesElementsThatReachBeyondTheBytes)
{
    // A node is its tag, the offset of its content and the content's size, read at offset 0.
    const auto read = [](const char* hex) { return X509::readNode(QByteArray::fromHex(hex), 0); };
    // 80 announces zero length bytes, which reads as empty content.
    EXPECT_EQ(read("3080"), (X509::Node{0x30, 2, 0}));
    // 84 announces four length bytes, so the content starts at 2 + 4 = 6 and is one byte long.
    EXPECT_EQ(read("048400000001ff"), (X509::Node{0x04, 6, 1}));
    // In turn: nothing, no length, content missing, a length byte missing, and a length far past
    // the end. The last one has its content in place, but five length bytes are more than is
    // accepted.
    for (const char* hex : {"", "30", "3001", "3082ff", "3084ffffffff00", "30850000000001ff"})
        EXPECT_EQ(read(hex), std::nullopt) << hex;
}

TEST(X509, ReadsOnlyTheExactFormsOfTime)
{
    // The node spans the whole text, so its size is exactly what the parser has to check.
    const auto read = [](quint8 tag, QByteArrayView text) { return X509::parseTime(text, {tag, 0, text.size()}); };
    // Two-digit years turn at 50: 49 is 2049 and 50 is 1950.
    EXPECT_EQ(read(0x17, "491231235959Z"), QDateTime({2049, 12, 31}, {23, 59, 59}, Qt::UTC));
    EXPECT_EQ(read(0x17, "500101000000Z"), QDateTime({1950, 1, 1}, {0, 0}, Qt::UTC));
    // “2030010100-100Z” has the right 15 characters, and a lenient number parser would accept its
    // “-1” as minutes. Impossible dates and hours are refused, not carried over into the next
    // month or day.
    for (const char* text : {"20300101000000.5Z", "203001010000Z", "20300101000000+0100", "20300230000000Z",
                             "2030010100-100Z", "20300101250000Z", ""})
        EXPECT_EQ(read(0x18, text), std::nullopt) << text;
}

} // namespace
} // namespace pelorin
