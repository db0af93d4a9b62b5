#include "console/shell/AutostartService.h"

#include "console/core/InstalledSetting.h"
#include "console/shell/UnattendedOptions.h"
#include "platform/registry/Registry.h"
#include "platform/service/ServiceControl.h"
#include "platform/winerror/WinErrorCodes.h"

#include <QDir>
#include <QFile>

namespace tw {
namespace {

const QString kService = QStringLiteral("Service 'KOR Autostart'");
const QString kMachine = QStringLiteral("HKEY_LOCAL_MACHINE\\");

QString errorText(const Status& status)
{
    return QString::fromStdString(status.message());
}

const char* startTypeName(service::StartType type)
{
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

QString AutostartService::Parameters() const
{
    return QStringLiteral("-auto=") + OptionsFile();
}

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

void AutostartService::listOptionsLines(const QStringList& lines) const
{
    for (const QString& text : CUnattendedOptions::MaskedLines(lines))
        line(kOptionsLine, text);
}

void AutostartService::Install(const AutostartValues& values)
{
    // The options file holds the logon values: its folder is closed to others.
    QDir().mkpath(m_setup.dataFolder);
    QFile::setPermissions(m_setup.dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto toWindow = [](int choice) { return choice == 1 || choice == 3 ? 1 : 0; };
    const auto toFile = [](int choice) { return choice == 2 || choice == 3 ? 1 : 0; };
    CUnattendedOptions options;
    options.Build(values.userName, values.password, values.serverAddress, values.serverPort, values.session,
        values.lockProgram ? 1 : 0, values.minimize ? 1 : 0, 0, values.logFolder, toFile(values.receivedLogging),
        toWindow(values.receivedLogging), toFile(values.scriptsLogging), toWindow(values.scriptsLogging),
        m_setup.codecKey);
    options.Write(OptionsFile());

    service::ServiceUnit unit;
    unit.serviceName = kServiceName;
    unit.displayName = kServiceName;
    unit.executable = m_setup.application.toStdString();
    unit.arguments = { Parameters().toStdString() };
    unit.account = (values.userAccount
            ? values.accountName
            : InstalledText(m_setup.machine, kServiceAccountName, QString::fromLatin1(kDefaultServiceAccount)))
                       .toStdString();
    unit.automaticStart = true;
    if (const Status created = m_setup.services.Create(unit); !created) {
        line(kError, kService + QStringLiteral(" has NOT been installed - ") + errorText(created));
        return;
    }
    line(kInformation, kService + QStringLiteral(" has been installed"));
    createKey(QString::fromLatin1(kServiceKey), QStringLiteral("Parameters"));
    setValue(QString::fromLatin1(kParametersKey), QStringLiteral("Application"), m_setup.application);
    setValue(QString::fromLatin1(kParametersKey), QStringLiteral("AppParameters"), Parameters());
    listOptionsLines(options.GetLines());
}

void AutostartService::Remove()
{
    const std::string name = kServiceName;
    Status outcome = m_setup.services.Open(name);
    if (outcome) {
        if (const Status manual = m_setup.services.SetManualStart(name); manual)
            line(kInformation, kService + QStringLiteral(" has been configured for Manual startup"));
        else
            line(kError,
                kService + QStringLiteral(" has NOT been configured for Manual startup - ") + errorText(manual));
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

bool AutostartService::ReportStatus(QString& session)
{
    const std::string name = kServiceName;
    if (!m_setup.services.Open(name)) {
        line(kError, kService + QStringLiteral(" is NOT installed"));
        return false;
    }
    line(kInformation, kService + QStringLiteral(" is installed"));
    bool running = false;
    if (const Result<service::ServiceState> state = m_setup.services.Query(name); state) {
        const bool automatic = state->startType == service::StartType::Automatic;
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
    if (read && parameters.contains(u'=')) {
        const CUnattendedOptions options(parameters.mid(parameters.indexOf(u'=') + 1), m_setup.codecKey);
        listOptionsLines(options.GetLines());
        session = options.GetSession();
    }
    return running;
}

bool AutostartService::IsRunning() const
{
    const Result<service::ServiceState> state = m_setup.services.Query(kServiceName);
    return state && state->running;
}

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
        if (m_setup.services.Stop(name))
            line(kInformation, kService + QStringLiteral(" has been stopped"));
        if (const Status started = m_setup.services.Start(name); started) {
            line(kInformation, kService + QStringLiteral(" has been started"));
        } else {
            line(kError, kService + QStringLiteral(" has NOT been started - ") + errorText(started));
            box = QStringLiteral("Error starting the service 'KOR Autostart' -\n") + errorText(started);
        }
    }
    running = IsRunning();
    return box;
}

} // namespace tw
