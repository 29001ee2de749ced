/*
 * Describes a failed request by its kind, a text and a status. The constructor is private, so the
 * static functions pair each kind with its text; status is 0 for the kinds other than http.
 */
#pragma once

#include "platform/Error.h"

namespace pelorin {

class NetError : public Error {
public:
    enum class Kind { http, connection, invalidURL, timeout };

    static NetError http(qint64 status) { return {Kind::http, "HTTP " + QString::number(status), status}; }
    static NetError connection(QString message) { return {Kind::connection, std::move(message)}; }
    static NetError invalidURL() { return {Kind::invalidURL, "Invalid address"}; }
    static NetError timeout() { return {Kind::timeout, "Timed out"}; }

    Kind kind;
    qint64 status;

private:
    NetError(Kind kind, QString description, qint64 status = 0)
        : Error(std::move(description)), kind(kind), status(status)
    {
    }
};

} // namespace pelorin
