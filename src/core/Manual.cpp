#include "core/Manual.h"

#include <QRegularExpression>

namespace pelorin {

namespace {

constexpr qsizetype termColumn = 2;
constexpr qsizetype textColumn = 28;
constexpr qsizetype lineWidth = 80;

// Broken between words into lines of the width, each after the indent but the first, which starts at the indent.
QString wrapped(const QString& text, qsizetype indent)
{
    QString result;
    qsizetype column = indent;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        if (column > indent && column + 1 + word.size() > lineWidth) {
            result += '\n' + QString(indent, ' ');
            column = indent;
        } else if (column > indent) {
            result += ' ';
            ++column;
        }
        result += word;
        column += word.size();
    }
    return result;
}

// Text as roff shows it literally: a backslash would start an escape, a leading full stop or apostrophe a request,
// and a plain hyphen may be set as a dash or broken at.
QString roffText(QString text)
{
    text.replace('\\', R"(\e)").replace('-', R"(\-)");
    static const QRegularExpression requestStart(R"(^([.']))", QRegularExpression::MultilineOption);
    return text.replace(requestStart, R"(\&\1)");
}

// Paragraphs are parted by an empty line.
QString roffParagraphs(const QString& text)
{
    return roffText(text).replace("\n\n", "\n.PP\n");
}

// Words in upper case are placeholders, set in italics; the rest is typed as it stands, in bold. A name that is all
// upper case, such as a variable's, is typed as it stands.
QString roffTerm(const QString& term)
{
    static const QRegularExpression typed("[a-z-]");
    if (!term.contains(typed))
        return R"(\fB)" + roffText(term) + R"(\fR)";
    static const QRegularExpression placeholder(R"(\b[A-Z][A-Z0-9_]*\b)");
    const auto bold = [](const QString& text) { return text.isEmpty() ? text : R"(\fB)" + roffText(text) + R"(\fR)"; };
    QString result;
    qsizetype end = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(term)) {
        result += bold(term.mid(end, match.capturedStart() - end)) + R"(\fI)" + roffText(match.captured()) + R"(\fR)";
        end = match.capturedEnd();
    }
    return result + bold(term.mid(end));
}

} // namespace

QString helpText(const Manual& manual)
{
    QString text;
    for (qsizetype index = 0; index < manual.synopsis.size(); ++index)
        text += QString(index == 0 ? "Usage: " : "       ") + manual.name + ' ' + manual.synopsis[index] + '\n';
    text += '\n' + wrapped(manual.description, 0) + '\n';
    for (const Manual::Section& section : manual.sections) {
        text += '\n' + section.title + ":\n";
        if (!section.text.isEmpty())
            text += wrapped(section.text, 0) + '\n';
        for (const Manual::Entry& entry : section.entries) {
            const QString term = QString(termColumn, ' ') + entry.term;
            text += term.size() < textColumn ? term.leftJustified(textColumn) : term + '\n' + QString(textColumn, ' ');
            text += wrapped(entry.text, textColumn) + '\n';
        }
    }
    return text;
}

QString manualPage(const Manual& manual, const QString& version, const QString& date)
{
    QString page =
        QString(R"(.TH %1 1 "%2" "Pelorin %3" "User Commands")").arg(manual.name.toUpper(), date, roffText(version)) +
        "\n.nh\n.SH NAME\n" + roffText(manual.name) + R"( \- )" + roffText(manual.summary) + "\n.SH SYNOPSIS\n";
    for (const QString& line : manual.synopsis)
        page += ".br\n" + roffTerm(manual.name + ' ' + line) + '\n';
    page += ".SH DESCRIPTION\n" + roffParagraphs(manual.description) + '\n';
    for (const Manual::Section& section : manual.sections) {
        page += ".SH " + roffText(section.title.toUpper()) + '\n';
        if (!section.text.isEmpty())
            page += roffParagraphs(section.text) + '\n';
        for (const Manual::Entry& entry : section.entries)
            page += ".TP\n" + roffTerm(entry.term) + '\n' + roffText(entry.text) + '\n';
    }
    return page;
}

} // namespace pelorin
