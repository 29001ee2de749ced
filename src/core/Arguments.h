#pragma once

#include <QStringList>

#include <cstdio>

// What a program's command line asks for before anything starts, so that a mistyped option ends the program with a
// message rather than being dropped.
namespace pelorin {

struct ArgumentsReading {
    enum class Kind { run, help, version, command, refused };
    Kind kind = Kind::run;
    // For a refusal, the lines for standard error.
    QString message;
    // For a command, where its own words begin.
    qsizetype commandArguments = 0;
};

struct ArgumentRules {
    // The command's name as a user types it, for the messages.
    QString program;
    // The options of two dashes that take no value, besides "--help" and "--version".
    QStringList flags;
    // Whether words such as "pelorin://ping?q=HOST" are taken.
    bool takesLinks = false;
    // A word such as "action" that, first or after "-demo", hands the words after it to a command of their own.
    QString command;
    // The line after a refusal's problem; "Try 'PROGRAM --help'." when empty.
    QString usage;
};

// Reads the arguments that follow the program's name. "--help" and "-h" count wherever they stand, "--version" wherever
// the other words are sound. Each other word is "-demo", a flag of the rules, "-KEY VALUE" (a setting for this run, or
// one of Qt's options), Qt's own "-reverse" and the like, a link where links are taken, or the command with the words
// that follow it.
ArgumentsReading readArguments(const QStringList& arguments, const ArgumentRules&);

// The refusal of a line, with the problem named as in "unknown option '--bogus'".
ArgumentsReading refusedArguments(const ArgumentRules&, const QString& problem);

// Writes the text and flushes it, so that a failure to write, as into a full disk, is seen.
bool writeText(std::FILE*, const QString&);

// The words after the program's name, as QCoreApplication would have them.
QStringList programArguments(int argc, char** argv);

// The status with which a program ends after refusing its arguments.
constexpr int refusedArgumentsStatus = 2;

} // namespace pelorin
