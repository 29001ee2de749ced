#include "app/Services.h"
#include "core/AppState.h"
#include "kit/Theme.h"
#include "platform/MainThread.h"
#include "window/RootWindow.h"

#include <csignal>

using namespace pelorin;

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    QApplication application(argc, argv);
    Theme::install();
    Theme::setAppearance(appearanceMode(Setting<QString>{"appearance"}.value()).value_or(AppearanceMode::system));
    AppState::shared().terminate = &QApplication::quit;
    AppState::shared().hasVisibleWindow = true;
    startServices();
    RootWindow window;
    window.show();
    QApplication::exec();
    saveBeforeExit();
    exitProcess(0);
}
