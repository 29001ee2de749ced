#pragma once

#include "platform/Observed.h"

#include <QJsonObject>

#include <map>
#include <optional>

namespace pelorin {

// Neither the settings nor what is shared with the widget come near this: a few kilobytes.
constexpr qint64 largestSettingsFile = 4 << 20;

// Settings, kept as typed JSON: a value of another type reads as absent. Every read is observed. Main thread only.
// A file that can't be read is never written over: it is moved aside where it is damaged, else left alone.
class Defaults {
public:
    // Each "-key value" among the arguments overlays that setting until it is next set.
    explicit Defaults(QString path, const QStringList& arguments = {});
    ~Defaults();
    static Defaults& standard();

    // Why the file could not be read at the start, and where it was kept: to be told once.
    const std::optional<QString>& problem() const { return m_problem; }

    bool contains(const QString& key) const;
    // T is bool, int, double, QString or QByteArray.
    template <typename T>
    std::optional<T> get(const QString& key) const;

    void set(const QString& key, const QJsonValue& value);
    void setData(const QString& key, const QByteArray& data);
    void remove(const QString& key) { set(key, QJsonValue::Undefined); }

    // Changes are written in the background; this waits until they are on disk.
    void synchronize();

    // Notifies after every change of any key.
    Revision changes;

private:
    struct Store;

    QJsonValue lookUp(const QString& key, QJsonValue::Type wanted) const;

    std::shared_ptr<Store> m_store;
    std::optional<QString> m_problem;
    QJsonObject m_values;
    QHash<QString, QString> m_overlay;
    mutable std::map<QString, Revision> m_revisions;
};

// One standard setting with its default.
template <typename T>
struct Setting {
    QString key;
    T fallback{};

    T value() const { return Defaults::standard().get<T>(key).value_or(fallback); }
    void setValue(const T& value) const { Defaults::standard().set(key, value); }
};

} // namespace pelorin
