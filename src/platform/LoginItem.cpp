#include "platform/LoginItem.h"

#include "platform/Bundle.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pelorin::LoginItem {

namespace {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/" +
           Bundle::identifier + ".desktop";
}

// Escaped as a string value of the file.
QString escapedValue(QString text)
{
    return text.replace('\\', R"(\\)").replace('\n', R"(\n)");
}

// Escaped once as an argument of the command and once more as a value of the file.
QString quotedForExec(QString path)
{
    static const QRegularExpression reserved(R"((["`$\\]))");
    path.replace(reserved, R"(\\1)").replace('%', "%%");
    return '"' + escapedValue(path) + '"';
}

} // namespace

bool isEnabled()
{
    // Desktops switch an entry off by marking it.
    static const QRegularExpression off(R"(^(Hidden\s*=\s*true|X-GNOME-Autostart-enabled\s*=\s*false))",
                                        QRegularExpression::MultilineOption);
    const auto entry = readFile(entryPath(), 1 << 20);
    return entry && !QString::fromUtf8(*entry).contains(off);
}

void setEnabled(bool isWanted)
{
    if (isWanted) {
        // TryExec lets the desktop skip the entry once the program is gone, as after removing its package.
        const QString program = QCoreApplication::applicationFilePath();
        const QString entry = QString("[Desktop Entry]\nType=Application\nName=Pelorin\nIcon=%1\nTryExec=%2\nExec=%3\n")
                                  .arg(Bundle::identifier, escapedValue(program), quotedForExec(program));
        writeAtomically(entryPath(), entry.toUtf8(), FileAccess::standard);
    } else if (QFile entry(entryPath()); entry.exists() && !entry.remove()) {
        throw Error(entry.errorString());
    }
}

} // namespace pelorin::LoginItem
