#include "platform/Defaults.h"

#include "platform/Bundle.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/WorkerPool.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <mutex>

namespace pelorin {

namespace {

const QString dataKey = "$data";

QJsonObject readObject(const QString& path)
{
    return QJsonDocument::fromJson(readFile(path).value_or("")).object();
}

// An argument has no type of its own, so it takes the one that its reader asks for.
QJsonValue argumentAs(const QString& text, QJsonValue::Type wanted)
{
    const QString word = text.toLower();
    if (wanted == QJsonValue::Bool && (word == "true" || word == "yes" || word == "1"))
        return true;
    if (wanted == QJsonValue::Bool && (word == "false" || word == "no" || word == "0"))
        return false;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return wanted == QJsonValue::Double && isNumber ? QJsonValue(number) : QJsonValue(text);
}

} // namespace

struct Defaults::Store {
    QString path;
    std::mutex writing;
    std::mutex mutex;
    QHash<QString, QJsonValue> unwritten;

    // Only changed keys are written, so that what another process has stored meanwhile survives.
    void write()
    {
        const std::lock_guard writer(writing);
        std::unique_lock lock(mutex);
        auto changed = std::exchange(unwritten, {});
        lock.unlock();
        if (changed.isEmpty())
            return;
        QJsonObject values = readObject(path);
        for (const auto& [key, value] : changed.asKeyValueRange())
            values.insert(key, value);
        try {
            writeAtomically(path, QJsonDocument(values).toJson());
        } catch (const Error&) {
            lock.lock();
            changed.insert(unwritten);
            unwritten = changed;
        }
    }
};

Defaults::Defaults(QString path, const QStringList& arguments)
    : m_store(std::make_shared<Store>(path)), m_values(readObject(path))
{
    for (qsizetype index = 0; index + 1 < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument.startsWith('-') && !argument.startsWith("--") && argument != "-demo")
            m_overlay.insert(argument.mid(1), arguments[++index]);
    }
}

Defaults::~Defaults()
{
    synchronize();
}

Defaults& Defaults::standard()
{
    static Defaults defaults(Bundle::configFolder() + (Bundle::isWidget() ? "/widget.json" : "/defaults.json"),
                             QCoreApplication::arguments().mid(1));
    return defaults;
}

QJsonValue Defaults::lookUp(const QString& key, QJsonValue::Type wanted) const
{
    m_revisions[key].track();
    const auto argument = m_overlay.constFind(key);
    return argument != m_overlay.cend() ? argumentAs(*argument, wanted) : m_values.value(key);
}

bool Defaults::contains(const QString& key) const
{
    return !lookUp(key, QJsonValue::String).isUndefined();
}

template <>
std::optional<bool> Defaults::get(const QString& key) const
{
    const QJsonValue value = lookUp(key, QJsonValue::Bool);
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

template <>
std::optional<double> Defaults::get(const QString& key) const
{
    const QJsonValue value = lookUp(key, QJsonValue::Double);
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

template <>
std::optional<int> Defaults::get(const QString& key) const
{
    const QJsonValue value = lookUp(key, QJsonValue::Double);
    return value.isDouble() && value.toInt() == value.toDouble() ? std::optional(value.toInt()) : std::nullopt;
}

template <>
std::optional<QString> Defaults::get(const QString& key) const
{
    const QJsonValue value = lookUp(key, QJsonValue::String);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

template <>
std::optional<QByteArray> Defaults::get(const QString& key) const
{
    const QJsonValue value = lookUp(key, QJsonValue::Object).toObject().value(dataKey);
    return value.isString() ? std::optional(QByteArray::fromBase64(value.toString().toLatin1())) : std::nullopt;
}

void Defaults::set(const QString& key, const QJsonValue& value)
{
    const bool wasOverlaid = m_overlay.remove(key);
    if (!wasOverlaid && m_values.value(key) == value)
        return;
    m_values.insert(key, value);
    {
        const std::lock_guard lock(m_store->mutex);
        m_store->unwritten.insert(key, value);
    }
    static const WorkerPool writer("settings", 1);
    writer.post([store = m_store] { store->write(); });
    m_revisions[key].notify();
    changes.notify();
}

void Defaults::setData(const QString& key, const QByteArray& data)
{
    set(key, QJsonObject{{dataKey, QString::fromLatin1(data.toBase64())}});
}

void Defaults::synchronize()
{
    m_store->write();
}

} // namespace pelorin
