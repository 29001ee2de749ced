/*
 * Judges a whole command line before the program acts on it, and returns what to do or a refusal
 * with its message. readArguments() goes by precedence: help, then version, then the command, then
 * each word in turn, where the first that fits no rule ends the reading. Refusals are only built
 * here; writing them is left to the caller, for which writeText() reports failure.
 */
#include "core/Arguments.h"

namespace pelorin {

namespace {

// The options that QApplication takes and removes itself, which it accepts with one dash or two, and which a value
// follows or not. Any other word of one dash and a value is a setting's key; "-style=fusion" and the like stand alone.
const QStringList qtFlags{"reverse", "nograb", "dograb", "sync", "widgetcount"};
// A value follows each of these, and they are accepted with two dashes as well, so the reading
// must check this list before it refuses a long option.
const QStringList qtOptions{"platform",
                            "platformpluginpath",
                            "platformtheme",
                            "plugin",
                            "qwindowgeometry",
                            "qwindowicon",
                            "qwindowtitle",
                            "display",
                            "name",
                            "title",
                            "geometry",
                            "style",
                            "stylesheet",
                            "session"};

bool isHelp(const QString& argument)
{
    return argument == "--help" || argument == "-h";
}

} // namespace

ArgumentsReading refusedArguments(const ArgumentRules& rules, const QString& problem)
{
    const QString usage = rules.usage.isEmpty() ? QString("Try '%1 --help'.").arg(rules.program) : rules.usage;
    // The arg() of several texts substitutes in one pass, so a "%1" that the user typed and the
    // problem quotes is left as it is.
    return {ArgumentsReading::Kind::refused, QString("%1: %2\n%3\n").arg(rules.program, problem, usage)};
}

bool writeText(std::FILE* stream, const QString& text)
{
    // Whole, where a character that ends a C string would cut it short.
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

QStringList programArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

ArgumentsReading readArguments(const QStringList& given, const ArgumentRules& rules)
{
    if (std::ranges::any_of(given, isHelp))
        return {.kind = ArgumentsReading::Kind::help};
    QStringList arguments = given;
    if (arguments.removeAll("--version") > 0) {
        // All occurrences are gone by now, so this recurses only once. "--version --bogus" is
        // still refused for its second word.
        const ArgumentsReading rest = readArguments(arguments, rules);
        return rest.kind == ArgumentsReading::Kind::refused ? rest
                                                            : ArgumentsReading{.kind = ArgumentsReading::Kind::version};
    }
    qsizetype first = 0;
    while (first < arguments.size() && arguments[first] == "-demo")
        ++first;
    // Past the end, value() gives an empty string, which cannot equal a command that is not empty.
    if (!rules.command.isEmpty() && arguments.value(first) == rules.command)
        return {.kind = ArgumentsReading::Kind::command, .commandArguments = first + 1};

    const auto refused = [&](const char* problem, const QString& argument) {
        return refusedArguments(rules, QString(problem).arg(argument));
    };
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        // A lone "-" is no option and is refused as an unexpected argument.
        const bool isOption = argument.startsWith('-') && argument.size() > 1;
        const bool isLong = argument.startsWith("--");
        // Both "-style=fusion" and "--style=fusion" give "style".
        const QString name = argument.mid(isLong ? 2 : 1).section('=', 0, 0);
        if (argument == "-demo" || rules.flags.contains(argument) || (isOption && qtFlags.contains(name)))
            continue;
        if (!isOption) {
            if (rules.takesLinks && argument.startsWith("pelorin:", Qt::CaseInsensitive))
                continue;
            return refused("unexpected argument '%1'", argument);
        }
        if (isLong && !qtOptions.contains(name))
            return refused("unknown option '%1'", argument);
        // Without "=", the index moves on to the value, which is thereby skipped unchecked, even
        // if it starts with a dash. In "-name" as the last word the index reaches the end, and the
        // option is refused.
        if (!argument.contains('=') && ++index == arguments.size())
            return refused("option '%1' needs a value", argument);
    }
    return {};
}

} // namespace pelorin
