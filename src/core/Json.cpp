/*
 * Parses bytes into a JSON value and reports malformed input as an exception.
 */
#include "core/Json.h"

#include <QJsonDocument>

namespace pelorin {

QJsonValue parseJson(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (document.isNull())
        throw DecodingError();
    // A document that is not null holds one or the other.
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

} // namespace pelorin
