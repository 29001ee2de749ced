#pragma once

#include <QList>
#include <QString>

// A program's command line, described once: "--help" prints it and the build writes the manual page from it.
namespace pelorin {

struct Manual {
    struct Entry {
        // What the user types, such as "-startTool TOOL -q QUERY", or a file or variable.
        QString term;
        QString text;
    };
    struct Section {
        QString title;
        // A paragraph before the entries; may be empty.
        QString text;
        QList<Entry> entries;
    };

    QString name;
    // One line, without a full stop.
    QString summary;
    // Each line follows the program's name.
    QStringList synopsis;
    QString description;
    QList<Section> sections;
};

// Plain text for a terminal, in lines of 80 characters at most where the words allow.
QString helpText(const Manual&);

// A page of section 1 in roff. The date is in ISO form.
QString manualPage(const Manual&, const QString& version, const QString& date);

} // namespace pelorin
