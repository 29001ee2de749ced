#pragma once

#include "platform/Observed.h"

#include <QJsonObject>

#include <map>
#include <optional>

namespace pelorin {

// Settings, kept as typed JSON: a value of another type reads as absent. Every read is observed. Main thread only.
class Defaults {
public:
    // Each "-key value" among the arguments overlays that setting until it is next set.
    explicit Defaults(QString path, const QStringList& arguments = {});
    ~Defaults();
    static Defaults& standard();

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
