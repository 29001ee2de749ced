#include "core/Arguments.h"

namespace pelorin {

namespace {

// The options that QApplication takes and removes itself, which it accepts with one dash or two, and which a value
// follows or not. Any other word of one dash and a value is a setting's key; "-style=fusion" and the like stand alone.
const QStringList qtFlags{"reverse", "nograb", "dograb", "sync", "widgetcount"};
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

QString refusal(const ArgumentRules& rules, const QString& problem)
{
    return QString("%1: %2\nTry '%1 --help'.\n").arg(rules.program, problem);
}

} // namespace

QStringList programArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    return arguments;
}

ArgumentsReading readArguments(const QStringList& arguments, const ArgumentRules& rules)
{
    for (const QString& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return {.kind = ArgumentsReading::Kind::help};
        if (argument == "--version")
            return {.kind = ArgumentsReading::Kind::version};
    }
    qsizetype first = 0;
    while (first < arguments.size() && arguments[first] == "-demo")
        ++first;
    if (!rules.command.isEmpty() && arguments.value(first) == rules.command)
        return {.kind = ArgumentsReading::Kind::command, .commandArguments = first + 1};

    const auto refused = [&](const char* problem, const QString& argument) {
        return ArgumentsReading{ArgumentsReading::Kind::refused, refusal(rules, QString(problem).arg(argument))};
    };
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        const bool isOption = argument.startsWith('-') && argument.size() > 1;
        const bool isLong = argument.startsWith("--");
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
        if (!argument.contains('=') && ++index == arguments.size())
            return refused("option '%1' needs a value", argument);
    }
    return {};
}

} // namespace pelorin
