// Writes a program's manual page from the table that its "--help" prints.

#include "app/CommandLine.h"
#include "widget/CommandLine.h"

#include <QSaveFile>

#include <cstdio>

using namespace pelorin;

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("Usage: ManualPage pelorin|pelorin-widget VERSION DATE OUTPUT\n", stderr);
        return 2;
    }
    const QByteArrayView program = argv[1];
    // Any name but "pelorin-widget" selects Pelorin's manual, so the comparison below is what
    // refuses an unknown one: "foo" differs from "pelorin" and ends with status 2.
    const Manual& manual = program == "pelorin-widget" ? widgetManual() : pelorinManual();
    if (manual.name != program.toByteArray()) {
        std::fprintf(stderr, "No manual page for %s\n", argv[1]);
        return 2;
    }
    // QSaveFile replaces the output only in commit(), so a failed write leaves an earlier page as
    // it was.
    QSaveFile output(argv[4]);
    if (!output.open(QIODevice::WriteOnly) || output.write(manualPage(manual, argv[2], argv[3]).toUtf8()) < 0 ||
        !output.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[4], qPrintable(output.errorString()));
        return 1;
    }
}
