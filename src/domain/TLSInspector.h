#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QDateTime>

#include <optional>

namespace pelorin {

struct CertificateInfo {
    std::optional<QString> subject;
    std::optional<QString> issuer;
    std::optional<QDateTime> notAfter;
    std::optional<QString> tlsProtocol;
};

namespace TLSInspector {

// A certificate that is not trusted comes with both.
struct Result {
    std::optional<CertificateInfo> certificate;
    std::optional<QString> failure;
};

// The certificate of the last handshake on the way from the host's HTTPS root to where that redirects.
Task<Result> inspect(QString host, RunToken = {});

} // namespace TLSInspector

} // namespace pelorin
