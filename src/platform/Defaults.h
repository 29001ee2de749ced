#pragma once

#include "platform/Observed.h"
#include "platform/Run.h"
#include "platform/Task.h"

#include <QJsonObject>

#include <map>
#include <optional>

namespace pelorin {

// Neither the settings nor what is shared with the widget come near this: a few kilobytes.
constexpr qint64 largestSettingsFile = 4 << 20;

// Settings, kept as typed JSON: a value of another type reads as absent. Every read is observed. Main thread only.
// A file that can't be read is never written over: it is moved aside where it is damaged, else left alone. One that is
// found damaged at a later save is replaced by all the settings that the program holds.
class Defaults {
public:
    // Each "-key value" among the arguments overlays that setting until it is next set.
    explicit Defaults(QString path, const QStringList& arguments = {});
    ~Defaults();
    static Defaults& standard();

    // Why the file could not be read at the start, and where it was kept: to be told once.
    const std::optional<QString>& problem() const { return m_problem; }
    // Observed: what the saves since the start found. Where a file damaged meanwhile was kept, and why the settings
    // can't be saved, for as long as that lasts.
    QStringList laterProblems() const;

    bool contains(const QString& key) const;
    // T is bool, int, double, QString or QByteArray.
    template <typename T>
    std::optional<T> get(const QString& key) const;

    void set(const QString& key, const QJsonValue& value);
    void setData(const QString& key, const QByteArray& data);
    void remove(const QString& key) { set(key, QJsonValue::Undefined); }

    // Changes are written in the background; these wait until they are on disk, and return why they could not be.
    std::optional<QString> synchronize();
    Task<std::optional<QString>> saved();

    // Notifies after every change of any key.
    Revision changes;

private:
    struct Store;
    struct Outcome;

    QJsonValue lookUp(const QString& key, QJsonValue::Type wanted) const;
    Task<> saveInBackground();
    void note(const Outcome&);

    std::shared_ptr<Store> m_store;
    std::optional<QString> m_problem;
    QProperty<QStringList> m_keptCopies;
    QProperty<std::optional<QString>> m_saveFailure;
    quint64 m_notedWrites = 0;
    Run m_lifetime;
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
