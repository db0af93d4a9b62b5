// The console program: the application object, the composition root
// registered for the run, and the main window.

#include "console/app/ConsoleServices.h"
#include "console/app/WidgetMessageBoxes.h"

#include "console/base/Clock.h"
#include "console/core/VersionInfo.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    tw::WidgetMessageBoxes messageBoxes;
    tw::ConsoleServices services(tw::systemClock(), messageBoxes);
    const tw::ServiceRootRegistration root(services.root());
    if (!services.resellerConfig().Initialise())
        return 1;

    QMainWindow mainWindow;
    mainWindow.setWindowTitle(tw::CVersionInfo().GetTitleText());
    mainWindow.show();
    return QApplication::exec();
}
