// The console program: the application object, the composition root
// registered for the run, and the start-up with its main window, whose
// display windows the display template opens.
//
// TARNWELL_CONSOLE_LOG, when set, names a file that every entry of the
// diagnostic log is appended to as well (CDiagnosticLog::MirrorTo): how a
// script that starts the console without a display follows its log.
// PERL5LIB and PERLLIB are removed from the environment at the start.

#include "console/app/ConsoleServices.h"
#include "console/app/WidgetMessageBoxes.h"

#include "console/base/Clock.h"
#include "console/shell/displays/DspTemplateWindows.h"
#include "console/shell/ui/SecClientApp.h"

#include "platform/posix/StandardDescriptors.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    tw::openClosedStandardDescriptors();
    // Local Perl runs must use the product's module folder alone: the
    // variables go before any thread starts, for every child of the console.
    ::unsetenv("PERL5LIB");
    ::unsetenv("PERLLIB");
    tw::shell::CSecClientApp application(argc, argv);
    tw::WidgetMessageBoxes messageBoxes;
    tw::ConsoleServices services(tw::systemClock(), messageBoxes);
    const tw::ServiceRootRegistration root(services.root());
    tw::shell::SetConsoleDisplayTemplates(application, services);
    services.diagnosticLog().MirrorTo(qEnvironmentVariable("TARNWELL_CONSOLE_LOG"));
    return application.Run(services);
}
