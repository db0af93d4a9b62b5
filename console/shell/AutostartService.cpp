/*
 * Installs, removes, reports on, starts and stops the service that runs the application with an
 * `-auto=` options file. Install prepares the account's access and the options file before it
 * creates the unit, so a failure on the way leaves no new service. It then records the program and
 * its parameters in the machine registry, where ReportStatus finds them and follows them back to
 * the options file. Steps are told to the user as information or error lines, and a failed step
 * ends in such a line more often than in a return value.
 */
#include "console/shell/AutostartService.h"

#include "console/core/InstalledSetting.h"
#include "console/shell/UnattendedOptions.h"
#include "platform/accounts/LocalAccounts.h"
#include "platform/registry/Registry.h"
#include "platform/service/ServiceControl.h"
#include "platform/winerror/WinErrorCodes.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {
namespace autostart_service {

// The account the service runs as, with every group it belongs to.
struct ServiceAccount {
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    // Starts with the primary group; a group that also lists the account as a member may appear
    // twice, which does no harm to the membership test.
    std::vector<std::uint32_t> groups;
};

// Looks only at the local passwd and group entries. Nothing comes back when the passwd entries
// cannot be read or hold no such name.
std::optional<ServiceAccount> findAccount(const std::string& name)
{
    const accounts::LocalAccounts local;
    const Result<std::vector<accounts::PasswdEntry>> users = local.passwd();
    if (!users)
        return std::nullopt;
    const auto found = std::find_if(
        users->begin(), users->end(), [&name](const accounts::PasswdEntry& entry) { return entry.name == name; });
    if (found == users->end())
        return std::nullopt;
    ServiceAccount account { found->uid, found->gid, { found->gid } };
    // Groups that cannot be read are no failure: the account then counts as a member of its
    // primary group alone.
    if (const Result<std::vector<accounts::GroupEntry>> groups = local.groups(); groups) {
        for (const accounts::GroupEntry& group : *groups) {
            if (std::find(group.members.begin(), group.members.end(), name) != group.members.end())
                account.groups.push_back(group.gid);
        }
    }
    return account;
}

// The first folder above `folder` that the account may not pass through
// (by the owner, group and other bits, as the kernel checks them); empty
// when it reaches `folder`.
QString blockingFolder(const ServiceAccount& account, const QString& folder)
{
    // Root is not held back by the permission bits.
    if (account.uid == 0)
        return {};
    std::filesystem::path above = std::filesystem::absolute(folder.toStdString()).lexically_normal();
    // The walk starts at the parent, so `folder` itself is not checked: for /var/lib/x it looks at
    // /var/lib, /var and then /. The condition is tested before the step up, which is why / is
    // still included.
    while (above.has_relative_path()) {
        above = above.parent_path();
        struct stat info { };
        // A folder that cannot be examined counts as blocking.
        if (::stat(above.c_str(), &info) != 0)
            return QString::fromStdString(above.string());
        const bool inGroup
            = std::find(account.groups.begin(), account.groups.end(), info.st_gid) != account.groups.end();
        // Exactly one of the three bits decides. With mode 0677 an account that owns the folder is
        // stopped, although its group and all others may pass.
        const mode_t bit = info.st_uid == account.uid ? S_IXUSR : inGroup ? S_IXGRP : S_IXOTH;
        if ((info.st_mode & bit) == 0)
            return QString::fromStdString(above.string());
    }
    return {};
}

// Must be called before another system call can change errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The options file holds the logon values. Its folder lets the account's
// group pass and nobody else; the file is the account's alone. The error
// text, or nothing.
QString openFolder(const ServiceAccount& account, const QString& folder, const QString& name)
{
    const QByteArray path = QFile::encodeName(folder);
    // The uid of -1 leaves the owner as it is and changes the group only. Mode 0710 lets that
    // group reach a file by its name but not list the folder.
    if (!QDir().mkpath(folder) || ::chown(path.constData(), uid_t(-1), gid_t(account.gid)) != 0
        || ::chmod(path.constData(), 0710) != 0)
        return QStringLiteral("%1 cannot be opened to the account '%2' - %3").arg(folder, name, systemError());
    // Folders higher up are only checked, never changed: a parent closed to the account makes the
    // installation fail here with that parent's name.
    if (const QString blocking = blockingFolder(account, folder); !blocking.isEmpty())
        return QStringLiteral("the account '%1' cannot pass through %2").arg(name, blocking);
    return {};
}

// Returns the error text, or nothing once the file belongs to the account with mode 0600.
QString giveFile(const ServiceAccount& account, const QString& file, const QString& name)
{
    const QByteArray path = QFile::encodeName(file);
    if (::chown(path.constData(), uid_t(account.uid), gid_t(account.gid)) == 0 && ::chmod(path.constData(), 0600) == 0)
        return {};
    // The text is built before the removal, which could change errno. The file is removed because
    // it holds logon values and would otherwise stay behind without its intended owner and mode.
    const QString error = QStringLiteral("%1 cannot be given to the account '%2' - %3").arg(file, name, systemError());
    QFile::remove(file);
    return error;
}

} // namespace autostart_service

namespace {

const QString kService = QStringLiteral("Service 'KOR Autostart'");
const QString kMachine = QStringLiteral("HKEY_LOCAL_MACHINE\\");

QString errorText(const Status& status)
{
    return QString::fromStdString(status.message());
}

const char* startTypeName(service::StartType type)
{
    // Without a default case the compiler can warn when StartType gains a value; the return below
    // the switch covers a number that no case names.
    switch (type) {
    case service::StartType::Boot:
        return "Boot";
    case service::StartType::System:
        return "System";
    case service::StartType::Automatic:
        return "Automatic";
    case service::StartType::Demand:
        return "Demand";
    case service::StartType::Disabled:
        return "Disabled";
    }
    return "Unknown";
}

} // namespace

AutostartService::AutostartService(AutostartSetup setup, Report report)
    : m_setup(std::move(setup))
    , m_report(std::move(report))
{
}

QString AutostartService::OptionsFile() const
{
    return QDir(m_setup.dataFolder).filePath(QStringLiteral("Autostart.txt"));
}

// ReportStatus takes this text apart at its first `=`, so the two must change together. A data
// folder /d gives "-auto=/d/Autostart.txt".
QString AutostartService::Parameters() const
{
    return QStringLiteral("-auto=") + OptionsFile();
}

// Makes sure of the parent before the key below it; the parent goes through createKey too,
// although its line says "Opening". The first failure is reported and ends the method.
bool AutostartService::createKey(const QString& parent, const QString& name) const
{
    if (const Status opened = m_setup.machine.createKey(parent.toStdString()); !opened) {
        line(kError, QStringLiteral("Error opening %1%2 - %3").arg(kMachine, parent, errorText(opened)));
        return false;
    }
    line(kInformation, QStringLiteral("Opening ") + kMachine + parent);
    const QString key = parent + u'\\' + name;
    if (const Status created = m_setup.machine.createKey(key.toStdString()); !created) {
        line(kError, QStringLiteral("Error creating %1%2 - %3").arg(kMachine, key, errorText(created)));
        return false;
    }
    line(kInformation, QStringLiteral("Created ") + kMachine + key);
    return true;
}

// The key has to exist already. After a failed createKey this gives a separate error line for each
// value.
bool AutostartService::setValue(const QString& key, const QString& name, const QString& value) const
{
    if (!m_setup.machine.keyExists(key.toStdString())) {
        line(kError, QStringLiteral("Error opening %1%2 - the key does not exist").arg(kMachine, key));
        return false;
    }
    line(kInformation, QStringLiteral("Opening ") + kMachine + key);
    const QString what = QStringLiteral("%1%2 value %3 = %4").arg(kMachine, key, name, value);
    if (const Status set = m_setup.machine.setString(key.toStdString(), name.toStdString(), value.toStdString());
        !set) {
        line(kError, QStringLiteral("Error creating ") + what + QStringLiteral(" - ") + errorText(set));
        return false;
    }
    line(kInformation, QStringLiteral("Created ") + what);
    return true;
}

// A failed read and an empty value both return an empty text, and only `ok` tells them apart. It
// starts as false, so the early returns need not set it.
QString AutostartService::readValue(const QString& key, const QString& name, bool& ok) const
{
    ok = false;
    if (!m_setup.machine.keyExists(key.toStdString())) {
        line(kError, QStringLiteral("Error opening %1%2 - the key does not exist").arg(kMachine, key));
        return {};
    }
    const Result<std::string> value = m_setup.machine.getString(key.toStdString(), name.toStdString());
    if (!value) {
        line(kError,
            QStringLiteral("Error reading %1%2 value %3 - %4").arg(kMachine, key, name, errorText(value.status())));
        return {};
    }
    ok = true;
    return QString::fromStdString(*value);
}

// The options include the logon values, so lines meant for the report go through MaskedLines here
// and are not passed to `line` directly.
void AutostartService::listOptionsLines(const QStringList& lines) const
{
    for (const QString& text : CUnattendedOptions::MaskedLines(lines))
        line(kOptionsLine, text);
}

// Each failure up to the creation of the unit is reported with its reason and ends the method. The
// order matters: account, folder, options file, ownership, unit, registry.
void AutostartService::Install(const AutostartValues& values)
{
    // The account chosen by the user comes first, otherwise the installed setting with its
    // default. Both are trimmed, because findAccount compares names exactly.
    const QString account = (values.userAccount
            ? values.accountName
            : InstalledText(m_setup.machine, kServiceAccountName, QString::fromLatin1(kDefaultServiceAccount)))
                                .trimmed();
    const QString notInstalled = kService + QStringLiteral(" has NOT been installed - ");
    // systemd would refuse the unit, so nothing is written.
    if (m_setup.application.toStdString().find_first_of(service::kRefusedInProgramPath) != std::string::npos) {
        line(kError,
            notInstalled + QStringLiteral("systemd cannot start a program whose path holds a quote or a backslash: ")
                + m_setup.application);
        return;
    }
    // This lookup comes before the first change to the disk; openFolder and giveFile work with the
    // ids it returns.
    const std::optional<autostart_service::ServiceAccount> found
        = autostart_service::findAccount(account.toStdString());
    if (!found) {
        line(kError, notInstalled + QStringLiteral("the account '%1' does not exist").arg(account));
        return;
    }
    if (const QString error = autostart_service::openFolder(*found, m_setup.dataFolder, account); !error.isEmpty()) {
        line(kError, notInstalled + error);
        return;
    }
    // A logging choice packs two switches into one number: 1 is the window, 2 the file, 3 both,
    // and other values neither. Choice 2 thus gives 0 from toWindow and 1 from toFile.
    const auto toWindow = [](int choice) { return choice == 1 || choice == 3 ? 1 : 0; };
    const auto toFile = [](int choice) { return choice == 2 || choice == 3 ? 1 : 0; };
    CUnattendedOptions options;
    // The logging arguments are plain numbers whose order the compiler cannot check: file before
    // window, first for received, then for scripts.
    options.Build(values.userName, values.password, values.serverAddress, values.serverPort, values.session,
        values.lockProgram ? 1 : 0, values.minimize ? 1 : 0, 0, values.logFolder, toFile(values.receivedLogging),
        toWindow(values.receivedLogging), toFile(values.scriptsLogging), toWindow(values.scriptsLogging),
        m_setup.codecKey);
    // The file must exist before giveFile can hand it over, and must be the account's before there
    // is a service that may read it.
    if (!options.Write(OptionsFile())) {
        line(kError, notInstalled + QStringLiteral("%1 cannot be written").arg(OptionsFile()));
        return;
    }
    if (const QString error = autostart_service::giveFile(*found, OptionsFile(), account); !error.isEmpty()) {
        line(kError, notInstalled + error);
        return;
    }

    service::ServiceUnit unit;
    unit.serviceName = kServiceName;
    unit.displayName = kServiceName;
    unit.executable = m_setup.application.toStdString();
    // The same text goes into the registry below, and ReportStatus reads that copy, not the unit.
    unit.arguments = { Parameters().toStdString() };
    unit.account = account.toStdString();
    unit.automaticStart = true;
    if (const Status created = m_setup.services.Create(unit); !created) {
        line(kError, kService + QStringLiteral(" has NOT been installed - ") + errorText(created));
        return;
    }
    line(kInformation, kService + QStringLiteral(" has been installed"));
    // The key comes first because setValue refuses one that does not exist. The results are not
    // looked at: the service is installed by now, and a failure here shows only as an error line.
    createKey(QString::fromLatin1(kServiceKey), QStringLiteral("Parameters"));
    setValue(QString::fromLatin1(kParametersKey), QStringLiteral("Application"), m_setup.application);
    setValue(QString::fromLatin1(kParametersKey), QStringLiteral("AppParameters"), Parameters());
    listOptionsLines(options.GetLines());
}

// Only opening and deleting the service decide the outcome. A failure to set manual start or to
// stop is reported, and the removal goes on.
void AutostartService::Remove()
{
    const std::string name = kServiceName;
    // Holds the result of Open until Delete replaces it, so the closing line gives the reason of
    // whichever failed.
    Status outcome = m_setup.services.Open(name);
    if (outcome) {
        // Done before the deletion, so that a service which cannot be deleted is at least no
        // longer set to start by itself.
        if (const Status manual = m_setup.services.SetManualStart(name); manual)
            line(kInformation, kService + QStringLiteral(" has been configured for Manual startup"));
        else
            line(kError,
                kService + QStringLiteral(" has NOT been configured for Manual startup - ") + errorText(manual));
        // A service that was not running is no error and gets no line.
        if (const Status stopped = m_setup.services.Stop(name); stopped)
            line(kInformation, kService + QStringLiteral(" has been stopped"));
        else if (stopped.code() != static_cast<int>(winerror::ERROR_SERVICE_NOT_ACTIVE))
            line(kError, kService + QStringLiteral(" has NOT been stopped - ") + errorText(stopped));
        outcome = m_setup.services.Delete(name);
        if (outcome) {
            line(kInformation, kService + QStringLiteral(" has been deleted"));
            // The service's registry values go with it.
            (void)m_setup.machine.deleteKey(kServiceKey);
        }
    }
    if (outcome)
        line(kInformation, kService + QStringLiteral(" has been deinstalled"));
    else
        line(kError, kService + QStringLiteral(" has NOT been deinstalled - ") + errorText(outcome));
}

// Returns whether the service runs, not whether the report went well. `session` is set only when
// the registry leads to the options, and otherwise keeps the caller's value.
bool AutostartService::ReportStatus(QString& session)
{
    const std::string name = kServiceName;
    if (!m_setup.services.Open(name)) {
        line(kError, kService + QStringLiteral(" is NOT installed"));
        return false;
    }
    line(kInformation, kService + QStringLiteral(" is installed"));
    bool running = false;
    // After a failed query the service counts as not running, but the registry values are still
    // read and listed.
    if (const Result<service::ServiceState> state = m_setup.services.Query(name); state) {
        const bool automatic = state->startType == service::StartType::Automatic;
        // Install asks for an automatic start, so another start type is shown as an error line.
        line(automatic ? kInformation : kError,
            kService + QStringLiteral(" startup type = ") + QString::fromLatin1(startTypeName(state->startType)));
        running = state->running;
        line(kInformation, kService + (running ? QStringLiteral(" is started") : QStringLiteral(" is NOT started")));
    } else {
        line(kError,
            QStringLiteral("Error getting service 'KOR Autostart' configuration - ") + errorText(state.status()));
    }
    bool read = false;
    const QString key = QString::fromLatin1(kParametersKey);
    const QString application = readValue(key, QStringLiteral("Application"), read);
    line(read ? kInformation : kError, QStringLiteral("Registry value: Application = ") + application);
    const QString parameters = readValue(key, QStringLiteral("AppParameters"), read);
    line(read ? kInformation : kError, QStringLiteral("Registry value: AppParameters = ") + parameters);
    // readValue resets `read` on each call, so this speaks for AppParameters alone; a missing
    // Application does not keep the options from being listed.
    if (read && parameters.contains(u'=')) {
        // Only the first `=` separates: "-auto=/d/a=b.txt" gives "/d/a=b.txt". The codec key must
        // be the one Install passed to Build.
        const CUnattendedOptions options(parameters.mid(parameters.indexOf(u'=') + 1), m_setup.codecKey);
        listOptionsLines(options.GetLines());
        session = options.GetSession();
    }
    return running;
}

// A state that cannot be queried counts as not running.
bool AutostartService::IsRunning() const
{
    const Result<service::ServiceState> state = m_setup.services.Query(kServiceName);
    return state && state->running;
}

// `running` is both request and answer: true asks for a stop, false for a start, and on return it
// holds the state queried afterwards. The returned text is the error of that stop or start, empty
// if it worked. When the service cannot be opened the text is empty too, `running` stays as it
// was, and only the report tells of it.
QString AutostartService::StartOrStop(bool& running)
{
    const std::string name = kServiceName;
    if (const Status opened = m_setup.services.Open(name); !opened) {
        line(kError, kService + QStringLiteral(" has NOT been opened - ") + errorText(opened));
        return {};
    }
    line(kInformation, QStringLiteral("Opened service"));
    QString box;
    if (running) {
        if (const Status stopped = m_setup.services.Stop(name); stopped) {
            line(kInformation, kService + QStringLiteral(" has been stopped"));
        } else {
            line(kError, kService + QStringLiteral(" has NOT been stopped - ") + errorText(stopped));
            box = QStringLiteral("Error stopping the service -\n") + errorText(stopped);
        }
    } else {
        // The caller's `running` may be out of date, so a service found active is stopped first
        // and starts afresh. A failure is passed over, since a stopped service is the usual case
        // here.
        if (m_setup.services.Stop(name))
            line(kInformation, kService + QStringLiteral(" has been stopped"));
        if (const Status started = m_setup.services.Start(name); started) {
            line(kInformation, kService + QStringLiteral(" has been started"));
        } else {
            line(kError, kService + QStringLiteral(" has NOT been started - ") + errorText(started));
            box = QStringLiteral("Error starting the service 'KOR Autostart' -\n") + errorText(started);
        }
    }
    // Asked anew instead of inverted, so that a failed stop or start does not leave the caller
    // with a wrong state.
    running = IsRunning();
    return box;
}

} // namespace tw
