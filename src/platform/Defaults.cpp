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

struct Defaults::Outcome {
    // Counts the writes, whose outcomes may reach the main thread out of order.
    quint64 number = 0;
    // Where a file that was damaged meanwhile is kept.
    std::optional<QString> copy;
    // Why the changes could not be written: they are tried again with the next.
    std::optional<QString> failure;
};

struct Defaults::Store {
    QString path;
    bool isLeftAlone = false;
    std::mutex writing;
    std::mutex mutex;
    QHash<QString, QJsonValue> unwritten;
    // Everything that the program holds, for a file that was found damaged.
    QJsonObject held;
    quint64 writes = 0;

    // Only changed keys are written, so that what another process has stored meanwhile survives.
    Outcome write()
    {
        const std::lock_guard writer(writing);
        std::unique_lock lock(mutex);
        auto changed = std::exchange(unwritten, {});
        const QJsonObject all = held;
        lock.unlock();
        Outcome outcome{.number = ++writes};
        if (changed.isEmpty() || isLeftAlone)
            return outcome;
        Reading reading = readSettings(path);
        const QString settings = "Your settings in " + quoted(path);
        // A file damaged meanwhile has been moved aside: all that the program holds takes its place, also when this
        // write fails and a later one tries again.
        if (reading.copy) {
            for (auto entry = all.begin(); entry != all.end(); ++entry)
                changed.insert(entry.key(), entry.value());
        }
        for (const auto& [key, value] : changed.asKeyValueRange())
            reading.values.insert(key, value);
        const QByteArray file = QJsonDocument(reading.values).toJson();
        // What could not be read back next time stays in memory alone.
        if (file.size() > largestSettingsFile)
            return outcome;
        try {
            if (reading.refusal)
                throw Error(*reading.refusal);
            writeAtomically(path, file);
            if (reading.copy)
                outcome.copy = settings +
                               " were damaged while Pelorin ran. All the settings that it holds are saved "
                               "in their place, and the damaged file is kept as “" +
                               *reading.copy + "”.";
            return outcome;
        } catch (const Error& error) {
            if (reading.copy)
                outcome.copy =
                    settings + " were damaged while Pelorin ran. The damaged file is kept as “" + *reading.copy + "”.";
            outcome.failure = settings +
                              (reading.refusal ? " couldn't be saved. " + error.errorDescription()
                                               : " couldn't be saved: " + error.errorDescription() + '.') +
                              " Pelorin tries again at the next change and when it quits.";
        }
        lock.lock();
        changed.insert(unwritten);
        unwritten = changed;
        return outcome;
    }
};

Defaults::Defaults(QString path, const QStringList& arguments) : m_store(std::make_shared<Store>(path))
{
    Reading reading = readSettings(path);
    m_values = std::move(reading.values);
    m_store->held = m_values;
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
        m_store->held.insert(key, value);
    }
    saveInBackground();
    m_revisions[key].notify();
    changes.notify();
}

Task<> Defaults::saveInBackground()
{
    co_await saved();
}

Task<std::optional<QString>> Defaults::saved()
{
    static const WorkerPool writer("settings", 1);
    const RunToken token = m_lifetime.token();
    const Outcome outcome = co_await writer.run([store = m_store] { return store->write(); });
    if (token.isStale())
        co_return std::nullopt;
    note(outcome);
    co_return m_saveFailure.value();
}

// A save that had nothing to write left nothing unwritten either.
void Defaults::note(const Outcome& outcome)
{
    if (outcome.copy)
        m_keptCopies = QStringList(m_keptCopies.value()) << *outcome.copy;
    if (outcome.number < m_notedWrites)
        return;
    m_notedWrites = outcome.number;
    m_saveFailure = outcome.failure;
}

QStringList Defaults::laterProblems() const
{
    QStringList problems = m_keptCopies;
    if (const std::optional<QString> failure = m_saveFailure)
        problems.append(*failure);
    return problems;
}

void Defaults::setData(const QString& key, const QByteArray& data)
{
    set(key, QJsonObject{{dataKey, QString::fromLatin1(data.toBase64())}});
}

std::optional<QString> Defaults::synchronize()
{
    note(m_store->write());
    return m_saveFailure;
}

} // namespace pelorin
