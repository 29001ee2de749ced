/*
 * Holds the widget's manual as plain data: one Manual that serves both the --help text and the
 * manual page.
 */
#include "widget/CommandLine.h"

namespace pelorin {

// The object is built at the first call and lives to the end of the program, so callers may keep
// the reference.
const Manual& widgetManual()
{
    // These entries only describe the options. WidgetHost.cpp reads the size and place under the
    // keys family, x and y, and ConnectionWidget.h holds the size names, so a change there has to
    // be repeated here. A family name that is not in that list gives the medium size.
    static const Manual manual{
        .name = "pelorin-widget",
        .summary = "your public IP address on the desktop",
        .synopsis = {"[OPTIONS]"},
        .description =
            "Shows the public address with its flag, location and provider in a small window on the desktop, and "
            "follows the answers of a running Pelorin. A click opens Pelorin's Overview; a drag moves the widget, "
            "and its menu chooses its size or removes it.",
        .sections =
            {
                {"Options",
                 "",
                 {
                     {"-family small|medium|large", "the widget's size"},
                     {"-x X -y Y", "the place of its top left corner on the screen"},
                     {"-demo", "show sample data"},
                     {"-KEY VALUE", "use this value for a setting during this run"},
                     {"--help", "print the usage, options and files"},
                     {"--version", "print the version"},
                 }},
                {"Files",
                 "",
                 {
                     {"~/.config/org.pelorin.Pelorin/widget.json", "the widget's size and place"},
                     {"~/.config/org.pelorin.Pelorin/group.pelorin.fullApp.json",
                      "the answers that Pelorin shares with the widget"},
                 }},
                {"Environment",
                 "",
                 {
                     {"XDG_CONFIG_HOME", "moves the folder above from ~/.config"},
                 }},
                {"See also", "pelorin(1)", {}},
            },
    };
    return manual;
}

} // namespace pelorin
