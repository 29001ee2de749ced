/*
 * Reads, checks and compares Debian packages. readControl() uses libarchive to open the package as
 * one archive within another, while isComplete() and installedVersionOwning() start dpkg's tools
 * through run() and wait for them. compareVersions() needs neither: parts() splits each version
 * and comparePart() orders the pieces.
 */
#include "platform/DebianPackage.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <archive.h>
#include <archive_entry.h>

namespace pelorin::DebianPackage {

namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

// A control archive holds a few small scripts and lists; more is no package of ours.
constexpr qint64 mostControlBytes = 4 << 20;

std::optional<QByteArray> readEntry(archive* source, qint64 mostBytes)
{
    QByteArray contents;
    char buffer[1 << 14];
    // A size of 0 ends the entry and a negative one is an error. An entry over the limit gives
    // nothing rather than a text cut short, and the test comes before the bytes are added.
    while (const la_ssize_t size = archive_read_data(source, buffer, sizeof buffer)) {
        if (size < 0 || contents.size() + size > mostBytes)
            return std::nullopt;
        contents.append(buffer, size);
    }
    return contents;
}

// The entry of that name, or of a name that the test accepts.
template <typename Test>
std::optional<QByteArray> findEntry(archive* source, Test isWanted)
{
    archive_entry* entry = nullptr;
    while (archive_read_next_header(source, &entry) == ARCHIVE_OK) {
        if (isWanted(QString::fromUtf8(archive_entry_pathname(entry))))
            return readEntry(source, mostControlBytes);
    }
    return std::nullopt;
}

// The fields of a control stanza that stand on one line.
QHash<QString, QString> fields(QStringView stanza)
{
    QHash<QString, QString> values;
    for (QStringView line : stanza.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // A line that starts with a space continues the field above and is skipped. The first
        // colon divides, so "Version: 1:2.0-1" gives "1:2.0-1".
        if (colon > 0 && !line.front().isSpace())
            values.insert(line.first(colon).toString(), line.sliced(colon + 1).trimmed().toString());
    }
    return values;
}

// One of dpkg's tools, which reads its database wherever $DPKG_ADMINDIR puts it: its output, or nothing when it fails.
// Blocks.
std::optional<QString> run(const QString& program, const QStringList& arguments, int seconds = 10)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(seconds * 1000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // After a timeout the program still runs; it is ended and waited for before the QProcess
        // goes out of scope.
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<QString> query(const QStringList& arguments)
{
    return run("dpkg-query", arguments);
}

// The weight of a character outside a number. The end of the text and a digit weigh 0, a tilde
// less, letters their code, and other characters more than the letters: "1.0~rc1" < "1.0" < "1.0a"
// < "1.0+b".
int order(QChar character)
{
    if (character.isNull() || (character >= '0' && character <= '9'))
        return 0;
    if ((character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z'))
        return character.unicode();
    if (character == '~')
        return -1;
    return character.unicode() + 256;
}

bool isDigit(QChar character)
{
    return character >= '0' && character <= '9';
}

// dpkg's comparison of an upstream version or a revision: runs of other characters by their order, in which a tilde
// comes before the end, then runs of digits by their value.
int comparePart(QStringView left, QStringView right)
{
    // Past the end this gives a null character, which order() weighs as 0 and isDigit() refuses,
    // so the shorter text needs no case of its own.
    const auto at = [](QStringView text, qsizetype index) { return index < text.size() ? text[index] : QChar(); };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() || j < right.size()) {
        // Goes on while either side has such a character. Against a digit or the end, a tilde,
        // letter or punctuation mark differs at once, so the indices step together only over equal
        // weights.
        while ((i < left.size() && !isDigit(left[i])) || (j < right.size() && !isDigit(right[j]))) {
            if (const int difference = order(at(left, i)) - order(at(right, j)))
                return difference;
            ++i;
            ++j;
        }
        // Leading zeros don't count: "1.07" equals "1.7".
        while (at(left, i) == '0')
            ++i;
        while (at(right, j) == '0')
            ++j;
        // The longer run of digits is the larger number; the first differing digit decides only
        // between runs of equal length. For "1.10" and "1.9" it is negative, but the left side has
        // a digit left over and wins. Nothing is converted, so long numbers can't overflow.
        int firstDifference = 0;
        for (; isDigit(at(left, i)) && isDigit(at(right, j)); ++i, ++j) {
            if (!firstDifference)
                firstDifference = left[i].unicode() - right[j].unicode();
        }
        if (isDigit(at(left, i)))
            return 1;
        if (isDigit(at(right, j)))
            return -1;
        if (firstDifference)
            return firstDifference;
    }
    return 0;
}

struct Version {
    qint64 epoch = 0;
    QStringView upstream;
    QStringView revision;
};

// The last dash starts the revision: "1:2.4-1-3" gives epoch 1, upstream "2.4-1" and revision "3".
// Without a colon the epoch is 0, and an absent revision compares equal to "0". The views point
// into the given text, which must outlive the result.
Version parts(QStringView text)
{
    Version version;
    if (const qsizetype colon = text.indexOf(':'); colon >= 0) {
        version.epoch = text.first(colon).toLongLong();
        text = text.sliced(colon + 1);
    }
    const qsizetype dash = text.lastIndexOf('-');
    version.upstream = dash >= 0 ? text.first(dash) : text;
    version.revision = dash >= 0 ? text.sliced(dash + 1) : QStringView();
    return version;
}

} // namespace

std::optional<Control> readControl(const QString& path)
{
    const Reader package(archive_read_new(), &archive_read_free);
    archive_read_support_format_ar(package.get());
    if (archive_read_open_filename(package.get(), QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        return std::nullopt;
    // The ending varies with the compression, as in "control.tar.xz", so only the beginning is
    // compared; the second reader detects the compression from the content.
    const auto controlArchive =
        findEntry(package.get(), [](const QString& name) { return name.startsWith("control.tar"); });
    if (!controlArchive)
        return std::nullopt;

    const Reader members(archive_read_new(), &archive_read_free);
    archive_read_support_format_tar(members.get());
    archive_read_support_filter_all(members.get());
    // libarchive reads these bytes in place, so controlArchive must live as long as the reader.
    if (archive_read_open_memory(members.get(), controlArchive->constData(), size_t(controlArchive->size())) !=
        ARCHIVE_OK)
        return std::nullopt;
    const auto control =
        findEntry(members.get(), [](const QString& name) { return name == "./control" || name == "control"; });
    if (!control)
        return std::nullopt;
    const auto values = fields(QString::fromUtf8(*control));
    if (values.value("Package").isEmpty() || values.value("Version").isEmpty())
        return std::nullopt;
    return Control{values.value("Package"), values.value("Version")};
}

bool isComplete(const QString& path)
{
    // The first unpacks the control archive, the second reads the data archive through its compression, entry by entry.
    const QString file = QFileInfo(path).absoluteFilePath();
    return run("dpkg-deb", {"--info", file}, 60) && run("dpkg-deb", {"--contents", file}, 60);
}

std::optional<QString> installedVersionOwning(const QString& package, const QString& file)
{
    const QString wanted = QFileInfo(file).canonicalFilePath();
    // A file that doesn't exist has no canonical path, and dpkg isn't asked.
    const auto files = wanted.isEmpty() ? std::nullopt : query({"--listfiles", package});
    const auto isWanted = [&](QStringView line) {
        // Comparing names first saves resolving every listed path. Resolving both sides lets
        // "/bin/x" match "/usr/bin/x" where /bin is a link.
        return line.endsWith(QString('/' + QFileInfo(file).fileName())) &&
               QFileInfo(line.toString()).canonicalFilePath() == wanted;
    };
    if (!files || !std::ranges::any_of(QStringView(*files).split('\n'), isWanted))
        return std::nullopt;
    // dpkg-query itself turns the escaped \n into line breaks. "installed" and "1.2-1" on two
    // lines pass; a removed package whose configuration remains has another status and gives
    // nothing.
    const auto state = query({"--show", "--showformat=${db:Status-Status}\\n${Version}\\n", package});
    const QStringList lines = state.value_or("").split('\n');
    return lines.size() >= 2 && lines[0] == "installed" && !lines[1].isEmpty() ? std::optional(lines[1]) : std::nullopt;
}

int compareVersions(const QString& left, const QString& right)
{
    const Version one = parts(left);
    const Version other = parts(right);
    // The epoch outranks the rest: "1:1.0" is later than "2.0". Callers may rely on the sign of
    // the result, not on its size.
    if (one.epoch != other.epoch)
        return one.epoch < other.epoch ? -1 : 1;
    if (const int difference = comparePart(one.upstream, other.upstream))
        return difference;
    return comparePart(one.revision, other.revision);
}

} // namespace pelorin::DebianPackage
