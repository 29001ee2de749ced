#pragma once

// The automation actions as a person sees them: in "pelorin --help", its manual page, the launcher's menu of the
// desktop entry and the notification of an answer.
namespace pelorin {

struct ActionTitle {
    const char* command;
    // The switch that is the action's Boolean argument, and its title; empty when it has none.
    const char* option;
    const char* title;
    const char* optionTitle;
};

inline constexpr ActionTitle actionTitles[]{
    {"public-ip", "--details", "Get Public IP", "Include location and provider"},
    {"speed-test", "", "Run Speed Test", ""},
    {"monitor-status", "", "Check Monitor Status", ""},
};

// Besides printing the answer, shows it (or the error) as a notification: for the desktop entry's actions.
inline constexpr char notifyOption[] = "--notify";

} // namespace pelorin
