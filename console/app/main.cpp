// The console program: the application object, the composition root
// registered for the run, and the start-up with its main window.

#include "console/app/ConsoleServices.h"
#include "console/app/WidgetMessageBoxes.h"

#include "console/base/Clock.h"
#include "console/shell/ui/SecClientApp.h"

int main(int argc, char** argv)
{
    tw::shell::CSecClientApp application(argc, argv);
    tw::WidgetMessageBoxes messageBoxes;
    tw::ConsoleServices services(tw::systemClock(), messageBoxes);
    const tw::ServiceRootRegistration root(services.root());
    return application.Run(services);
}
