/*
 * Feeds lists of arguments to readArguments() and compares the kind of outcome and the exact
 * message. The rules passed along decide which flags, links and command word a program takes, so
 * the same words are accepted under one set and refused under another.
 */
#include "core/Arguments.h"
#include "support/Support.h"

using namespace pelorin;
using Kind = ArgumentsReading::Kind;

TEST(Arguments, TakesWhatTheProgramAcceptsAndRefusesTheRestWithTheWordNamed)
{
    const ArgumentRules rules{
        .program = "pelorin", .flags = {"--quick-lookup"}, .takesLinks = true, .command = "action"};
    struct Case {
        QStringList arguments;
        Kind kind;
        const char* problem;
    };
    // The order of precedence shows in the mixed rows. Help wins wherever it stands, even after an
    // unknown option. Version gives way to a wrong word, before or after it. Once the command word
    // is reached, the words behind it are left to the command, apart from help and version. An
    // option that needs a value takes the next word even if it starts with a hyphen, as -5 does.
    // The command word is accepted after -demo but refused after -startTool and its value.
    const Case cases[] = {
        {{}, Kind::run, ""},
        {{"-demo"}, Kind::run, ""},
        {{"-startTool", "ping", "-q", "example.com"}, Kind::run, ""},
        {{"-endpoint.speedTest", "nowhere.test", "-q", "-5"}, Kind::run, ""},
        {{"pelorin://ping?q=example.com"}, Kind::run, ""},
        {{"--quick-lookup", "-demo"}, Kind::run, ""},
        {{"-platform", "offscreen", "--style", "fusion", "-style=fusion", "-reverse"}, Kind::run, ""},
        {{"--bogus"}, Kind::refused, "unknown option '--bogus'"},
        {{"-demo", "--bogus", "pelorin://ping"}, Kind::refused, "unknown option '--bogus'"},
        {{"--notify"}, Kind::refused, "unknown option '--notify'"},
        {{"--"}, Kind::refused, "unknown option '--'"},
        {{"-startTool"}, Kind::refused, "option '-startTool' needs a value"},
        {{"example.com"}, Kind::refused, "unexpected argument 'example.com'"},
        {{"-startTool", "ping", "action", "public-ip"}, Kind::refused, "unexpected argument 'action'"},
        {{"--bogus", "--help"}, Kind::help, ""},
        {{"-startTool", "ping", "-h"}, Kind::help, ""},
        {{"-demo", "--version"}, Kind::version, ""},
        {{"--version", "extra"}, Kind::refused, "unexpected argument 'extra'"},
        {{"-demo", "--version", "--bogus"}, Kind::refused, "unknown option '--bogus'"},
        {{"--version", "--bogus", "-h"}, Kind::help, ""},
        {{"action", "public-ip", "--version"}, Kind::version, ""},
        {{"action", "public-ip", "--help"}, Kind::help, ""},
        {{"action", "public-ip", "--bogus"}, Kind::command, ""},
        {{"-demo", "action", "speed-test"}, Kind::command, ""},
    };
    for (const Case& each : cases) {
        const ArgumentsReading reading = readArguments(each.arguments, rules);
        EXPECT_EQ(reading.kind, each.kind) << each.arguments.join(' ').toStdString();
        // An empty problem means that no message at all is expected, which holds for help and
        // version too; a refusal gets the program's name in front and the hint behind.
        const QString message =
            *each.problem ? QString("pelorin: %1\nTry 'pelorin --help'.\n").arg(each.problem) : QString();
        EXPECT_EQ(reading.message, message) << each.arguments.join(' ').toStdString();
    }
    // This is a position in the list: -demo is at 0, action at 1, and the command's own arguments
    // start at 2.
    EXPECT_EQ(readArguments({"-demo", "action", "speed-test"}, rules).commandArguments, 2);
}

TEST(Arguments, AProgramWithoutLinksOrCommandsRefusesThemUnderItsOwnName)
{
    // Links, flags and a command are all left at their defaults. Options with a single hyphen,
    // such as -family, pass without being listed in the rules.
    const ArgumentRules widget{.program = "pelorin-widget"};
    EXPECT_EQ(readArguments({"-family", "small", "-x", "0", "-y", "0", "-demo"}, widget).kind, Kind::run);
    EXPECT_EQ(readArguments({"pelorin://ping"}, widget).message,
              "pelorin-widget: unexpected argument 'pelorin://ping'\nTry 'pelorin-widget --help'.\n");
    EXPECT_EQ(readArguments({"action", "public-ip"}, widget).kind, Kind::refused);
    EXPECT_EQ(readArguments({"--quick-lookup"}, widget).kind, Kind::refused);
}
