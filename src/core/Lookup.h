/*
 * Holds the state of one lookup together with its result or error text. The factories build a
 * whole new value, so assigning loading() also drops an earlier result or message.
 */
#pragma once

#include <QString>

#include <optional>

namespace pelorin {

enum class LookupState { idle, loading, loaded, failed };

// Where the lookup of a page stands.
template <typename T>
struct Lookup {
    LookupState state = LookupState::idle;
    // Of the factories, only loaded() sets this, and only failed() sets the message.
    std::optional<T> result;
    QString message;

    static Lookup loading() { return {LookupState::loading}; }
    static Lookup loaded(T result) { return {LookupState::loaded, std::move(result)}; }
    static Lookup failed(QString message) { return {LookupState::failed, std::nullopt, std::move(message)}; }

    bool operator==(const Lookup&) const = default;
};

} // namespace pelorin
