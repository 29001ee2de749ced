#include "platform/Defaults.h"

#include "platform/Bundle.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/WorkerPool.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>

#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

namespace {

const QString dataKey = "$data";

QString quoted(const QString& path)
{
    return "“" + QFileInfo(path).fileName() + "”";
}

struct Reading {
    QJsonObject values;
    // Why the file, which stays where it is, must not be written over.
    std::optional<QString> refusal;
    // Where it was moved, being damaged.
    std::optional<QString> copy;
};

// Reads the file and moves a damaged one out of the way, so that a new one can take its place. What can't be read
// for its access rights or is a device, or can't be moved, stays.
Reading readSettings(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    if (::stat(name, &status) != 0) {
        const int error = errno;
        if (error == ENOENT && ::lstat(name, &status) != 0)
            return {};
        return {.refusal = quoted(path) + " can't be reached: " + systemErrorText(error) + '.'};
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return {.refusal = quoted(path) + " isn't a file but a device."};
    if (S_ISREG(status.st_mode) && ::access(name, R_OK) != 0) {
        const int error = errno;
        return {.refusal = quoted(path) + " can't be read: " + systemErrorText(error) + '.'};
    }
    try {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(readPlainFile(path, largestSettingsFile), &error);
        if (error.error == QJsonParseError::NoError && document.isObject())
            return {.values = document.object()};
    } catch (const Error&) {
        // A pipe, a socket, a folder or too large a file, as damaged as bad JSON.
    }
    try {
        return {.copy = keepAside(path, "unreadable-" + changeTimeText(path), Keeping::movedAway)};
    } catch (const Error& error) {
        return {.refusal = error.errorDescription()};
    }
}

QString problemText(const QString& path, const Reading& reading)
{
    const QString settings = "Your settings in " + quoted(path);
    if (reading.copy)
        return settings + " couldn't be read and start afresh. The file is kept as “" + *reading.copy + "”.";
    return settings + " couldn't be read, so changes to them aren't saved. " + *reading.refusal;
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
    bool isLeftAlone = false;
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
        if (changed.isEmpty() || isLeftAlone)
            return;
        Reading reading = readSettings(path);
        for (const auto& [key, value] : changed.asKeyValueRange())
            reading.values.insert(key, value);
        try {
            const QByteArray file = QJsonDocument(reading.values).toJson();
            // What could not be read back next time stays in memory alone.
            if (reading.refusal || file.size() > largestSettingsFile)
                return;
            writeAtomically(path, file);
        } catch (const Error&) {
            lock.lock();
            changed.insert(unwritten);
            unwritten = changed;
        }
    }
};

Defaults::Defaults(QString path, const QStringList& arguments) : m_store(std::make_shared<Store>(path))
{
    Reading reading = readSettings(path);
    m_values = std::move(reading.values);
    m_store->isLeftAlone = reading.refusal.has_value();
    if (reading.refusal || reading.copy)
        m_problem = problemText(path, reading);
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
