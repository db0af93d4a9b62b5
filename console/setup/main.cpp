// TarnwellSetup: writes the accounts a new installation ships to the
// authorization server with the console's key (InstallationSetup.h). The
// generated passwords are shown here once and kept in the password file.

#include "console/base/Clock.h"
#include "console/connections/AuthSvrClient.h"
#include "console/connections/ConsoleCommsHost.h"
#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/DefinitionServices.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CSettingsStore.h"
#include "console/setup/InstallationSetup.h"
#include "console/setup/SetupOptions.h"
#include "console/setup/StandardErrorBoxes.h"

#include "common/security/SecurityKeyStore.h"
#include "platform/posix/StandardDescriptors.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Also the exit code for a bad command line and for a report that standard output did not take
// whole.
constexpr int kExitFailed = 1;
constexpr int kExitNothingWritten = 2;

} // namespace

int main(int argc, char** argv)
{
    using namespace tw;
    // Must run before anything opens a file or socket: a new descriptor takes the lowest free
    // number, so with 1 closed the report could end up in it.
    openClosedStandardDescriptors();
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const setup::SetupOptions options = setup::ParseSetupOptions(application.arguments().mid(1));
    // Help wins over an error: with both set, the usage goes to the standard output, the error
    // text is not shown and the exit code is 0.
    if (!options.error.isEmpty() || options.help) {
        QTextStream& stream = options.help ? out : err;
        if (!options.help)
            stream << options.error << '\n';
        for (const QString& line : setup::SetupUsageLines())
            stream << line << '\n';
        return options.help ? 0 : kExitFailed;
    }

    // The order of these locals matters: later ones are built from earlier ones, and destruction
    // runs in reverse, so what an object was given outlives it.
    settings::CPrefs prefs;
    connections::CConsoleCommsHost host(prefs);
    const security::CSecurityKeyStore keys;
    connections::CAuthSvrClient client(host, keys, prefs);
    definitions::AuthSvrFileTransport transport(client);
    definitions::CDefinitionServices services(systemClock(), prefs, &transport);
    const settings::ApplicationState state;
    const settings::CSettingsStore store(state, client);
    setup::StandardErrorBoxes boxes;
    const registry::Registry machine = registry::Registry::localMachine();
    setup::InstallationSetup installation(services, client, store, boxes, systemClock(), machine);

    QString error;
    if (!installation.Connect(options, error)) {
        err << "Cannot connect to the authorization server at " << options.address << " port " << options.port << ": "
            << error << '\n';
        return kExitFailed;
    }
    QStringList report;
    const setup::InstallationSetup::Outcome outcome = installation.Run(options, report, error);
    // Printed before the outcome is looked at, so a failed run still shows its report and any
    // passwords it has.
    for (const QString& line : report)
        out << line << '\n';
    if (!installation.PasswordLines().isEmpty()) {
        out << "The passwords (shown this once):\n";
        for (const QString& line : installation.PasswordLines())
            out << "  " << line << '\n';
    }
    // Sent to a file, the report and the passwords reach it only at this
    // flush: a disk that cannot take them whole is told, not a run done.
    out.flush();
    // Read only after the flush, since text still in the buffer has not met a write error yet.
    const bool reported = out.status() == QTextStream::Ok;
    const bool failed = outcome == setup::InstallationSetup::Outcome::Failed;
    if (!reported) {
        err << "The report could not be written whole";
        // The file is named only when the run did not fail; a failed run adds its own error below.
        if (!failed && !installation.PasswordLines().isEmpty())
            err << "; the passwords are in \"" << options.passwordFile << '"';
        err << ".\n";
    }
    if (failed) {
        err << error << '\n';
        return kExitFailed;
    }
    // Accounts may have been written by now, yet a lost report still turns exit code 0 or 2 into
    // 1.
    if (!reported)
        return kExitFailed;
    return outcome == setup::InstallationSetup::Outcome::Written ? 0 : kExitNothingWritten;
}
