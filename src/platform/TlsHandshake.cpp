/*
 * Connects to a host, performs a TLS handshake and reports whether the certificate holds, why not,
 * and which chain the server sent. tlsHandshake() posts the blocking shakeHands() to a network
 * worker and awaits a result that either the worker or a timer resolves. A bad certificate does
 * not break off the handshake: noteFailure() records the first failure through a pointer kept in
 * the connection's app data, and negotiate() reads the verdict once the handshake is complete.
 * shakeHands() then joins the two and copies what it needs out of OpenSSL's objects.
 */
#include "platform/TlsHandshake.h"

#include "platform/Clock.h"
#include "platform/Socket.h"
#include "platform/WorkerPool.h"

#include <QUrl>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

namespace pelorin {

namespace {

using Outcome = TlsHandshake::Outcome;

// A numeric address is tried first: the certificate must then name that address, and no server
// name is sent, as that extension takes host names only. For a host name the final dot is dropped,
// since certificates do not carry it: "example.org." is checked as "example.org". A name that has
// no ASCII form gives false, and the handshake is not begun.
bool expectHost(SSL* connection, const QString& host)
{
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(connection), host.toUtf8().constData()))
        return true;
    const QByteArray name = QUrl::toAce(host.endsWith('.') ? host.chopped(1) : host);
    SSL_set_hostflags(connection, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return !name.isEmpty() && SSL_set1_host(connection, name.constData()) &&
           SSL_set_tlsext_host_name(connection, name.constData());
}

// Expects a non-blocking socket: SSL_connect() then returns whenever it would have to wait, and is
// called again once the socket is ready.
Outcome negotiate(SSL* connection, const FileDescriptor& socket, double deadline)
{
    while (true) {
        // SSL_get_error() also looks at the thread's error queue. An old entry there would make a
        // mere wait look like a failure.
        ERR_clear_error();
        const int result = SSL_connect(connection);
        if (result == 1) {
            // The verify result is X509_V_OK also when the server showed no certificate, so there
            // must be one as well.
            const bool isVerified =
                SSL_get0_peer_certificate(connection) && SSL_get_verify_result(connection) == X509_V_OK;
            return isVerified ? Outcome::trusted : Outcome::untrusted;
        }
        const int error = SSL_get_error(connection, result);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
            return Outcome::failed;
        // The clock is checked in each round too, so that a server that keeps the socket ready
        // cannot stretch the handshake beyond the deadline.
        if (monotonicSeconds() >= deadline ||
            !Socket::wait(socket, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline))
            return Outcome::noAnswer;
    }
}

QByteArray encoded(const X509* certificate)
{
    // The first call only measures. The second moves the pointer it is given past the bytes
    // written, hence the separate variable.
    QByteArray bytes(std::max(0, i2d_X509(certificate, nullptr)), '\0');
    auto* end = reinterpret_cast<unsigned char*>(bytes.data());
    i2d_X509(certificate, &end);
    return bytes;
}

std::optional<QDateTime> moment(const ASN1_TIME* time)
{
    tm parts{};
    // ASN1_TIME_to_tm() takes null for the current time, so null has to be caught before.
    if (!time || !ASN1_TIME_to_tm(time, &parts))
        return std::nullopt;
    // The parts are in UTC; mktime() would read them as local time.
    return QDateTime::fromSecsSinceEpoch(timegm(&parts), Qt::UTC);
}

// OpenSSL allocates the UTF-8 copy, which is freed here. A failed conversion has a negative size
// and, like an empty string, gives nothing.
std::optional<QString> text(const ASN1_STRING* string)
{
    unsigned char* utf8 = nullptr;
    const int size = ASN1_STRING_to_UTF8(&utf8, string);
    const QString result = QString::fromUtf8(reinterpret_cast<char*>(utf8), std::max(0, size));
    OPENSSL_free(utf8);
    return result.isEmpty() ? std::nullopt : std::optional(result);
}

// The most telling part of a name.
std::optional<QString> summary(const X509_NAME* name)
{
    for (const int part : {NID_commonName, NID_organizationName, NID_organizationalUnitName, NID_pkcs9_emailAddress}) {
        // The first kind present decides, even if its text turns out empty; the later kinds are
        // not tried then.
        if (const int index = X509_NAME_get_index_by_NID(name, part, -1); index >= 0)
            return text(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    }
    return std::nullopt;
}

// That of the subject's name, else the first host that the certificate is for.
std::optional<QString> summary(const X509* certificate)
{
    if (auto subject = summary(X509_get_subject_name(certificate)))
        return subject;
    const std::unique_ptr<GENERAL_NAMES, decltype(&GENERAL_NAMES_free)> names(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)),
        GENERAL_NAMES_free);
    // Without the extension the list is null and its count is -1, so the loop does not run.
    for (int index = 0; index < sk_GENERAL_NAME_num(names.get()); ++index) {
        if (const GENERAL_NAME* name = sk_GENERAL_NAME_value(names.get(), index); name->type == GEN_DNS)
            return text(name->d.dNSName);
    }
    return std::nullopt;
}

// The depth counts from the server's own certificate, which is 0, up towards the root.
TlsHandshake::Doubt doubtOf(int verification, int depth)
{
    using enum TlsHandshake::Doubt;
    switch (verification) {
    case X509_V_ERR_CERT_HAS_EXPIRED: return expired;
    case X509_V_ERR_CERT_NOT_YET_VALID: return notYetValid;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return otherHost;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT: return selfSigned;
    // A root that the server sends along and that the trust store lacks; only the server's own is self-signed.
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return depth == 0 ? selfSigned : untrustedRoot;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return unknownIssuer;
    case X509_V_ERR_CERT_REVOKED: return revoked;
    // The precise reason is not lost: rejectionOf() keeps OpenSSL's own text as the detail.
    default: return other;
    }
}

TlsHandshake::Rejection rejectionOf(int verification, int depth, X509* certificate)
{
    using enum TlsHandshake::Place;
    TlsHandshake::Rejection rejection{
        .doubt = doubtOf(verification, depth), .depth = depth, .detail = X509_verify_cert_error_string(verification)};
    rejection.place = depth == 0 ? server : intermediate;
    if (!certificate)
        return rejection;
    // With the server at 0, an intermediate at 1 and a self-signed root at 2, a failure at 2 is
    // put down to the root. A self-signed certificate at 0 remains the server's.
    if (depth > 0 && (X509_get_extension_flags(certificate) & EXFLAG_SS) != 0)
        rejection.place = root;
    rejection.name = summary(certificate);
    rejection.issuerName = summary(X509_get_issuer_name(certificate));
    rejection.notBefore = moment(X509_get0_notBefore(certificate));
    rejection.notAfter = moment(X509_get0_notAfter(certificate));
    return rejection;
}

// The verification stops at its first failure, which is the one that SSL_get_verify_result() reports.
int noteFailure(int isValid, X509_STORE_CTX* store)
{
    const auto* connection =
        static_cast<const SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* rejection =
        connection ? static_cast<std::optional<TlsHandshake::Rejection>*>(SSL_get_app_data(connection)) : nullptr;
    // The certificate belongs to the verification under way, so its details are copied now. A
    // rejection already noted is kept.
    if (!isValid && rejection && !*rejection)
        *rejection = rejectionOf(X509_STORE_CTX_get_error(store), X509_STORE_CTX_get_error_depth(store),
                                 X509_STORE_CTX_get_current_cert(store));
    // Passed on unchanged: this only watches, and leaves the verdict to OpenSSL.
    return isValid;
}

SSL_CTX* makeContext()
{
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    // The authorities that the HTTP client trusts, so that the two never disagree.
    const char* authorities = curl_version_info(CURLVERSION_NOW)->cainfo;
    // Where curl names no file, or the file cannot be loaded, OpenSSL's default places serve
    // instead.
    if (!authorities || !SSL_CTX_load_verify_file(context, authorities))
        SSL_CTX_set_default_verify_paths(context);
    // Nothing secret is sent, so outdated protocols may be spoken. Certificates are judged as strictly as ever.
    X509_VERIFY_PARAM_set_auth_level(SSL_CTX_get0_param(context), SSL_CTX_get_security_level(context));
    // Must follow the line above, which fixes the level for certificates at its former value. In
    // the other order they too would be judged at level 0, which accepts short keys and old
    // digests.
    SSL_CTX_set_security_level(context, 0);
    SSL_CTX_set_min_proto_version(context, TLS1_VERSION);
    SSL_CTX_set_options(context, SSL_OP_LEGACY_SERVER_CONNECT);
    // With SSL_VERIFY_NONE a client still verifies the chain, but completes the handshake whatever
    // the verdict. That is what lets an untrusted server be described.
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, noteFailure);
    return context;
}

TlsHandshake shakeHands(const QString& host, quint16 port, double deadline)
{
    // Built once, by the first call, and shared by the later ones; it lives as long as the
    // process.
    static SSL_CTX* const context = makeContext();
    const auto [socket, error] = Socket::connectToAny(Socket::resolve(host), port, deadline);
    if (error != 0)
        return {};
    const std::unique_ptr<SSL, decltype(&SSL_free)> connection(SSL_new(context), SSL_free);
    // SSL_set_fd() does not take over the descriptor. The socket is declared before the connection
    // and so outlives it.
    if (!connection || !expectHost(connection.get(), host) || !SSL_set_fd(connection.get(), socket.get()))
        return {Outcome::failed};

    std::optional<TlsHandshake::Rejection> rejection;
    SSL_set_app_data(connection.get(), &rejection);
    TlsHandshake handshake{negotiate(connection.get(), socket, deadline)};
    // The rejection is declared after the connection and is destroyed first, so the pointer to it
    // is withdrawn as soon as the handshake is over.
    SSL_set_app_data(connection.get(), nullptr);
    // Borrowed from the connection, as is the chain below: neither is freed here.
    X509* const leaf = SSL_get0_peer_certificate(connection.get());
    if (handshake.outcome == Outcome::untrusted) {
        // Without a certificate there is nothing to describe, so the rejection stays blank. If
        // there is one but the callback noted nothing, the final verdict is laid to the server's
        // own certificate.
        if (!leaf)
            handshake.rejection = TlsHandshake::Rejection{};
        else
            handshake.rejection =
                rejection ? rejection : rejectionOf(int(SSL_get_verify_result(connection.get())), 0, leaf);
    }
    const STACK_OF(X509)* chain = SSL_get_peer_cert_chain(connection.get());
    for (int index = 0; index < sk_X509_num(chain); ++index)
        handshake.chain.append(encoded(sk_X509_value(chain, index)));
    // On the client's side the chain begins with the server's own certificate, so entry 0 supplies
    // the expiry and the name.
    if (!handshake.chain.isEmpty()) {
        handshake.protocolVersion = SSL_version(connection.get());
        handshake.notAfter = moment(X509_get0_notAfter(sk_X509_value(chain, 0)));
        handshake.subjectSummary = summary(sk_X509_value(chain, 0));
    }
    return handshake;
}

} // namespace

// The deadline is set before the work is queued, so waiting for a free worker counts. With a
// timeout of 10 the worker gives up after 10 seconds and the timer fires at 10.5, which leaves the
// worker half a second to deliver its own outcome.
Task<TlsHandshake> tlsHandshake(QString host, quint16 port, double timeout)
{
    const Completion<TlsHandshake> result;
    const Run waiting;
    // Captures copies, so the work does not depend on the coroutine's frame.
    WorkerPool::network().post(
        [=, deadline = monotonicSeconds() + timeout] { result.resolve(shakeHands(host, port, deadline)); });
    // The resolver cannot be interrupted, so it is left behind when it overruns the time-out.
    Clock::system().after(timeout + 0.5, waiting.token(), [result] { result.resolve({}); });
    co_return co_await result;
}

} // namespace pelorin
