#include "updater/ReleaseNotes.h"

namespace pelorin {

namespace {

constexpr qsizetype longestLine = 240;
constexpr qsizetype mostCharacters = 2000;
constexpr qsizetype mostLines = 20;

const QChar ellipsis(0x2026);

// Embeddings, overrides and isolates. Without them each line, a paragraph of its own, takes its direction from its
// first letter and cannot turn another around.
bool isDirectionalFormat(char32_t character)
{
    return (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

QString plainLine(const QString& note)
{
    QString line;
    for (const char32_t character : note.toUcs4()) {
        if (isDirectionalFormat(character))
            continue;
        if (QChar::category(character) == QChar::Other_Control)
            line += ' ';
        else
            line += QString::fromUcs4(&character, 1);
    }
    line = line.simplified();
    if (line.size() > longestLine) {
        line.truncate(longestLine - 1);
        // Half a surrogate pair would show as a box.
        if (line.back().isHighSurrogate())
            line.chop(1);
        line += ellipsis;
    }
    return line;
}

} // namespace

QStringList shownNotes(const QStringList& notes)
{
    QStringList shown;
    qsizetype characters = 0;
    for (const QString& note : notes) {
        const QString line = plainLine(note);
        if (line.isEmpty())
            continue;
        characters += line.size();
        if (shown.size() == mostLines || characters > mostCharacters) {
            shown.append(ellipsis);
            break;
        }
        shown.append(line);
    }
    return shown;
}

} // namespace pelorin
