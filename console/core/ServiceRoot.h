#pragma once
// The console's one process-wide pointer: the services of the composition root
// that the console program registers for its run. Only the functions the design
// keeps global reach services through it: GetProgramFolders, GetBrandingNames,
// the logging calls of LogFunctions.h, the warning boxes of CTextFile, the
// help files (CHelpFile), the pages the report browsers hand to the desktop
// (ShellOpenFile) and the forwards of console/app/ConsoleServices.h.
// Every other caller gets its services passed in.
//
// A registration lasts as long as its object and restores the root it
// replaced, so a test registers the few services it needs and no more;
// registrations nest (each ends before the one it replaced). A service left
// null is absent: log entries are then dropped, boxes not shown and the
// default branding used, and a forward that needs it stops the program.
// Register and unregister on the UI thread while no other thread uses the root.

namespace tw::desktop {
class DesktopOpener;
}

namespace tw {

class BrandingNames;
class CDiagnosticLog;
class CProgramFolders;
class ConsoleServices;
class HelpService;
class MessageBoxPresenter;

struct ServiceRoot {
    CProgramFolders* programFolders = nullptr;
    CDiagnosticLog* diagnosticLog = nullptr;
    MessageBoxPresenter* messageBoxes = nullptr;
    const BrandingNames* branding = nullptr;
    ConsoleServices* console = nullptr;
    HelpService* help = nullptr;
    desktop::DesktopOpener* desktopOpener = nullptr;
};

// The registered root; one with every service null while none is registered.
const ServiceRoot& serviceRoot();

class ServiceRootRegistration {
public:
    explicit ServiceRootRegistration(const ServiceRoot& root);
    ~ServiceRootRegistration();
    ServiceRootRegistration(const ServiceRootRegistration&) = delete;
    ServiceRootRegistration& operator=(const ServiceRootRegistration&) = delete;

private:
    const ServiceRoot m_root;
    const ServiceRoot* m_previous;
};

} // namespace tw
