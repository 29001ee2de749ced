#pragma once

#include "platform/Error.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace pelorin {

struct DecodingError : Error {
    DecodingError() : Error("The data couldn't be read because it isn't in the correct format.") {}
};

// An object or an array. Throws DecodingError.
QJsonValue parseJson(const QByteArray& data);

// The value when it has the type, which is one of those below or a QList of them whose every element fits.
template <typename T>
std::optional<T> jsonAs(const QJsonValue& value)
{
    const auto when = [](bool fits, T result) { return fits ? std::optional<T>(std::move(result)) : std::nullopt; };
    if constexpr (std::is_same_v<T, QString>) {
        return when(value.isString(), value.toString());
    } else if constexpr (std::is_same_v<T, bool>) {
        return when(value.isBool(), value.toBool());
    } else if constexpr (std::is_same_v<T, double>) {
        return when(value.isDouble(), value.toDouble());
    } else if constexpr (std::is_same_v<T, qint64>) {
        return when(value.toInteger(0) == value.toInteger(1), value.toInteger());
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        return when(value.isObject(), value.toObject());
    } else if constexpr (std::is_same_v<T, QJsonArray>) {
        return when(value.isArray(), value.toArray());
    } else {
        T list;
        for (const QJsonValue element : value.toArray()) {
            auto converted = jsonAs<typename T::value_type>(element);
            if (!converted)
                return std::nullopt;
            list.append(std::move(*converted));
        }
        return when(value.isArray(), std::move(list));
    }
}

// Strict decoding: absent for a missing key or null, DecodingError for a value of another type.
template <typename T>
std::optional<T> decodeIfPresent(const QJsonValue& value)
{
    auto result = jsonAs<T>(value);
    if (!result && !value.isUndefined() && !value.isNull())
        throw DecodingError();
    return result;
}

template <typename T>
T decode(const QJsonValue& value)
{
    auto result = jsonAs<T>(value);
    if (!result)
        throw DecodingError();
    return std::move(*result);
}

} // namespace pelorin
