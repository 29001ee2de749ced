/*
 * Builds the text of Pelorin's manual and the usage line of its actions. Both take the actions
 * from the actionTitles table, so a new row there appears in the synopsis, the "Actions" section
 * and the usage without a change here. The manual is put together once, on first use, and then
 * shared; the usage line is built at each call.
 */
#include "app/CommandLine.h"

#include "app/ActionTitles.h"

namespace pelorin {

namespace {

// "public-ip" gives "action public-ip [--details] [--notify]", while "speed-test", which has no
// switch, gives "action speed-test [--notify]".
QString actionSynopsis(const ActionTitle& action)
{
    // Tests the first character, so an action without a switch needs an empty string in the table.
    // A null pointer would be read through.
    const QString option = *action.option ? QString(" [%1]").arg(action.option) : QString();
    return QString("action %1%2 [%3]").arg(action.command, option, notifyOption);
}

Manual makeManual()
{
    // The synopsis starts with the form that opens windows. The loop below adds one line for each
    // action, so three actions make four lines.
    Manual manual{
        .name = "pelorin",
        .summary = "network and system utility for the desktop",
        .synopsis = {"[OPTIONS] [pelorin://TOOL?q=QUERY]"},
        .description =
            "Pelorin lives in the tray and in one window: seventeen network tools, live traffic, CPU, memory and "
            "sensor items, and an uptime monitor with alerts. A second launch is handed to the running copy, "
            "which opens the tool of the link or of -startTool.",
    };
    // Filled before the sections, which take a copy of it: an entry appended after that would not
    // be printed.
    QList<Manual::Entry> actions;
    // Each action is followed directly by its own switch, so that a reader sees which action the
    // switch belongs to.
    for (const ActionTitle& action : actionTitles) {
        manual.synopsis.append(actionSynopsis(action));
        actions.append(Manual::Entry{action.command, action.title});
        if (*action.option)
            actions.append(Manual::Entry{action.option, action.optionTitle});
    }
    // Every action takes this switch, so it is listed once at the end instead of after each.
    actions.append(Manual::Entry{notifyOption, "also show the answer, or the error, as a notification"});

    // Apart from the actions, all of this is written out by hand. The panel switches are
    // recognised through panelOption() and the panel keys come from panelShortcut(), so a change
    // to either, or to the names of the tools, has to be repeated here. A section may have only a
    // text, as "Tools" has, or only entries, as "Options" has.
    manual.sections = {
        {"Options",
         "",
         {
             {"-demo", "show sample data"},
             {"-startTool TOOL -q QUERY", "open a tool, with a query"},
             {"-KEY VALUE", "use this value for a setting during this run"},
             {"--quick-lookup", "show or hide the quick-lookup panel, for desktops that bind keys themselves"},
             {"--network-panel, --sensors-panel, --memory-panel, --cpu-panel",
              "show or hide that item's panel, with the keyboard focus in it"},
             {"--help", "print the usage, options and files"},
             {"--version", "print the version"},
         }},
        {"Actions",
         "\"pelorin action NAME\" runs in the running copy, or else on its own without a window. It prints the answer "
         "and ends with status 0, or prints the error on standard error and ends with status 1. A name or an option "
         "that it does not know ends it with status 2.",
         actions},
        {"Keys",
         "In Pelorin's windows Super does what Ctrl does in these shortcuts.",
         {
             {"Super+Alt+L", "the quick lookup, anywhere"},
             {"Ctrl+Return, Ctrl+.", "start, stop"},
             {"Ctrl+R, Ctrl+F", "refresh the page, go to its search field"},
             {"Ctrl+1, Ctrl+2, Ctrl+3, Ctrl+4",
              "the network, sensors, memory and CPU panels, with the focus in their first reading; Tab and the arrow "
              "keys go from reading to reading, and Esc closes the panel and gives the focus back"},
             {"F10, Ctrl+,", "the menu, the settings"},
             {"Ctrl+W, Ctrl+Q", "close the window, close all; Ctrl+Q quits only when every tray item is off"},
         }},
        {"Tools",
         "Each names a tool for -startTool and for links such as pelorin://ping?q=example.com: overview monitor "
         "network lan speed ip domain whois dns ping trace ports subnet socket device location security",
         {}},
        {"Files",
         "",
         {
             {"~/.config/org.pelorin.Pelorin/", "settings (defaults.json), speed-test history, saved devices"},
             {"~/.local/share/org.pelorin.Pelorin/",
              "monitors with their webhook URLs, history and status, readable by the owner alone"},
             {"~/.cache/org.pelorin.Pelorin/", "map tiles, a downloaded update"},
             {"~/.config/autostart/org.pelorin.Pelorin.desktop", "there while Pelorin opens at login"},
         }},
        {"Environment",
         "",
         {
             {"XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME", "move the folders above from ~/.config, "
                                                                "~/.local/share and ~/.cache"},
             {"QT_QPA_PLATFORM",
              "unset, Pelorin draws through X11 (under Wayland through Xwayland) wherever DISPLAY is set, so that "
              "it can place its panels"},
         }},
        {"See also", "pelorin-widget(1)", {}},
    };
    return manual;
}

} // namespace

// The static is built by the first call, even if several threads make it at once, and lives until
// the process ends, so callers may keep the reference.
const Manual& pelorinManual()
{
    static const Manual manual = makeManual();
    return manual;
}

QString actionUsage()
{
    QStringList actions;
    // The actions become alternatives, and the shared switch follows them once: "public-ip
    // [--details] | speed-test | monitor-status [--notify]". actionRefusal() hands this line to
    // the argument reader as its usage.
    for (const ActionTitle& action : actionTitles)
        actions.append(*action.option ? QString("%1 [%2]").arg(action.command, action.option) : action.command);
    return QString("Usage: pelorin action %1 [%2]").arg(actions.join(" | "), notifyOption);
}

} // namespace pelorin
