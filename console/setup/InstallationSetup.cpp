/*
 * Sets up the default accounts, their profiles and, if asked, one agent on an authorization
 * server. Connect has to succeed first, since Run reads and writes through the same client. Run
 * asks Find which files exist, then hands the work to WriteAccounts and WriteLocalAgent, and stops
 * at the first failure without undoing the steps already completed. Generated passwords travel
 * from memory to a pending file, then as digests to the server, and the pending file takes its
 * final name last.
 */
#include "console/setup/InstallationSetup.h"

#include "console/access/AccessProfiles.h"
#include "console/access/DefaultAccounts.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/agents/AgentDefinitions.h"
#include "console/agents/ProxyServers.h"
#include "console/base/Clock.h"
#include "console/connections/AuthSvrClient.h"
#include "console/definitions/DefinitionServices.h"
#include "console/setup/DefaultInstallation.h"
#include "console/setup/GeneratedPassword.h"

#include "platform/hostinfo/HostInfo.h"
#include "platform/posix/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tw::setup {
namespace installation_setup {

// The agent on this computer, as the console defines it where the agent's
// service is installed.
constexpr const char* kLocalAgentTitle = "Local";
// The description and the icon are used only when "Local" has to be added; an entry that is
// already there keeps its own.
constexpr const char* kLocalAgentDescription = "KOR agent on this computer";
constexpr std::uint32_t kLocalAgentIcon = 8;

} // namespace installation_setup

InstallationSetup::InstallationSetup(definitions::CDefinitionServices& services, connections::CAuthSvrClient& client,
    const settings::CSettingsStore& settings, MessageBoxPresenter& messageBoxes, const Clock& clock,
    const registry::Registry& machine)
    : m_services(services)
    , m_client(client)
    , m_settings(settings)
    , m_messageBoxes(messageBoxes)
    , m_clock(clock)
    , m_machine(machine)
{
}

bool InstallationSetup::Connect(const SetupOptions& options, QString& error)
{
    // The link is secured only once the connection stands, and the first step that fails supplies
    // the error text.
    if (!m_client.Connect(options.address, options.port, error) || !m_client.SecureLink(error))
        return false;
    const hostinfo::CHostInfo host;
    m_client.RegisterUser(QLatin1String(kSystemAccount), QString::fromStdString(host.GetComputerName()));
    // The same name as registered above, so that the agent definitions written later are those of
    // "system".
    m_services.SetSessionUserName(QLatin1String(kSystemAccount));
    return true;
}

// Reads the whole file just to learn whether it exists; the lines are dropped. Only the code for a
// file not found counts as Missing. Any other failure is Unknown, because taking a broken link for
// a missing file would let Run write over accounts that are there.
InstallationSetup::Presence InstallationSetup::Find(bool system, const QString& fileName, QString& error)
{
    QStringList lines;
    std::uint32_t code = 0;
    if (m_client.ReadFile(system, fileName, lines, error, code))
        return Presence::Present;
    if (code == connections::CAuthSvrClient::kFileNotFound) {
        // A missing file is an expected answer here, so the text ReadFile left must not reach the
        // caller as an error.
        error.clear();
        return Presence::Missing;
    }
    error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, error);
    return Presence::Unknown;
}

InstallationSetup::Outcome InstallationSetup::Run(const SetupOptions& options, QStringList& report, QString& error)
{
    const definitions::CDefinitionFiles& files = m_services.Files();
    const QString accountsFile = files.GetFileName(definitions::kUserAccounts);
    const QString profilesFile = files.GetFileName(definitions::kUserProfiles);
    const QString agentsFile = files.GetFileName(definitions::kServerDefinitions);

    bool written = false;
    const Presence accounts = Find(true, accountsFile, error);
    // After a failed first read the second is skipped, which keeps the first error text.
    const Presence profiles = accounts == Presence::Unknown ? accounts : Find(true, profilesFile, error);
    if (accounts == Presence::Unknown || profiles == Presence::Unknown)
        return Outcome::Failed;
    // Without overwrite both files must be missing. If only the profiles are there, for example,
    // neither file is written, and the report names the one that was found.
    if (options.overwrite || (accounts == Presence::Missing && profiles == Presence::Missing)) {
        if (!WriteAccounts(options, report, error))
            return Outcome::Failed;
        written = true;
    } else {
        for (const auto& [presence, name] : { std::pair(accounts, accountsFile), std::pair(profiles, profilesFile) }) {
            if (presence == Presence::Present)
                report << QStringLiteral("\"%1\" is already on the server: left as it is.").arg(name);
        }
        report << QStringLiteral("The accounts were not written (--overwrite replaces them).");
    }

    // An empty address means that no agent was asked for. This part does not depend on the one
    // above: the agent can be written where the accounts were left alone.
    if (!options.agentAddress.isEmpty()) {
        const Presence agents = Find(false, agentsFile, error);
        if (agents == Presence::Unknown)
            return Outcome::Failed;
        if (options.overwrite || agents == Presence::Missing) {
            if (!WriteLocalAgent(options, report, error))
                return Outcome::Failed;
            written = true;
        } else {
            report << QStringLiteral("\"%1\" of \"%2\" is already on the server: left as it is.")
                          .arg(agentsFile, QLatin1String(kSystemAccount));
        }
    }
    // One written file is enough: with the accounts left as they were and the agent added, the
    // outcome is Written.
    return written ? Outcome::Written : Outcome::NothingWritten;
}

bool InstallationSetup::WriteAccounts(const SetupOptions& options, QStringList& report, QString& error)
{
    const QStringList names = access::DefaultAccountNames(m_machine);
    const QString shipped = access::DefaultAccountPassword(m_machine);
    QStringList passwords;
    // Emptied first, so that a repeated run does not hand out the passwords of an earlier one.
    m_passwordLines.clear();
    for (const QString& name : names) {
        // One password for each name, in the same order: the accounts below pair the two lists by
        // index. The shipped password is shared by all, a generated one belongs to a single
        // account.
        passwords << (options.shippedPassword ? shipped : GeneratePassword());
        if (!options.shippedPassword)
            m_passwordLines << QStringLiteral("%1: %2").arg(name, passwords.back());
    }
    // The new passwords wait beside the password file until the server holds
    // the accounts, so that a write the server refuses leaves the file with
    // the passwords still in force.
    const QString pending = options.passwordFile + QStringLiteral(".new");
    if (!options.shippedPassword) {
        const QString text = QStringLiteral("# The passwords of the default accounts, one \"<account>: <password>\" a "
                                            "line.\n")
            + m_passwordLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        // A run killed while it wrote them left passwords in a temporary
        // file beside it: an old one is removed, a live run's stays.
        removeStaleTemporaries(pending.toStdString());
        // Only the owner may read or write the file. The mode stays with it through the rename
        // below, so the final password file has it as well.
        const Status status = writeFileAtomically(pending.toStdString(), text.toStdString(), S_IRUSR | S_IWUSR);
        if (!status) {
            error = QStringLiteral("Cannot write the password file \"%1\": %2")
                        .arg(options.passwordFile, QString::fromStdString(status.message()));
            // Nothing has been sent to the server yet, so these passwords belong to no account and
            // are forgotten.
            m_passwordLines.clear();
            return false;
        }
    }

    // Nothing is loaded before the defaults are added, unlike in WriteLocalAgent: an overwrite
    // replaces both files and does not merge with them.
    access::CAccessProfiles profiles(m_services);
    for (const access::CAccessProfile& profile : DefaultProfiles())
        profiles.Add(profile);
    access::CUserAccounts accounts(m_services);
    // Read once, so that all the accounts carry the same password time.
    const std::int64_t now = m_clock.now().toSecsSinceEpoch();
    for (qsizetype i = 0; i < names.size(); ++i)
        accounts.Add(DefaultAccount(names[i], passwords[i], now));
    // The profiles go first because the accounts name them; if they cannot be saved, the accounts
    // are not sent at all.
    if (!profiles.Save(error) || !accounts.Save(error)) {
        // The passwords never took effect: none is shown as in force.
        m_passwordLines.clear();
        error = QStringLiteral("The default accounts were not set up: %1").arg(error);
        if (!options.shippedPassword)
            ::unlink(pending.toStdString().c_str());
        return false;
    }
    // Only now, with the accounts saved, does the new file replace the old one, in a single step.
    // If that fails, the pending file and m_passwordLines are both kept, since the server already
    // holds these passwords and they may be the only record of them.
    if (!options.shippedPassword
        && ::rename(pending.toStdString().c_str(), options.passwordFile.toStdString().c_str()) != 0) {
        error = QStringLiteral("Cannot write the password file \"%1\": %2; the passwords in force are in \"%3\"")
                    .arg(options.passwordFile, QString::fromLocal8Bit(std::strerror(errno)), pending);
        return false;
    }

    // The report is filled only after every step has succeeded, so a failure above adds no "Wrote"
    // line.
    QStringList titles;
    profiles.GetTitles(titles);
    report << QStringLiteral("Wrote \"%1\": %2.")
                  .arg(m_services.Files().GetFileName(definitions::kUserProfiles), titles.join(QStringLiteral(", ")));
    report << QStringLiteral("Wrote \"%1\": %2.")
                  .arg(m_services.Files().GetFileName(definitions::kUserAccounts), names.join(QStringLiteral(", ")));
    if (options.shippedPassword)
        report << QStringLiteral("Every account has the installed default password; the console asks to change it.");
    else
        report << QStringLiteral("The generated passwords are in \"%1\" (mode 0600).").arg(options.passwordFile);
    return true;
}

bool InstallationSetup::WriteLocalAgent(const SetupOptions& options, QStringList& report, QString& error)
{
    // The agent list is given both the session and the proxies, so they are declared before it and
    // destroyed after it.
    access::CSessionAccount session(m_services, m_client, m_messageBoxes);
    connections::CProxyServers proxies(m_services, m_client, session);
    connections::CAgentDefinitions agents(m_services, m_client, session, proxies, m_settings);
    // Without overwrite the file is missing here; with it, the other agents
    // stay and "Local" points at the given agent.
    if (!agents.Load(nullptr, error))
        return false;
    const QString title = QLatin1String(installation_setup::kLocalAgentTitle);
    // An existing "Local" gets only its address, port and enabled state changed. The reference is
    // to the entry inside the list, so Save below sends the changes.
    if (const int index = agents.IndexOf(title); index >= 0) {
        connections::CAgentDefinition& local = agents.GetAgentAt(index);
        local.SetAddress(options.agentAddress);
        local.SetPort(options.agentPort);
        local.SetEnabled(true);
    } else {
        agents.AddAgentFields(title, options.agentAddress, options.agentPort, {},
            QLatin1String(installation_setup::kLocalAgentDescription), {}, true, true,
            installation_setup::kLocalAgentIcon);
    }
    if (!agents.Save(error))
        return false;
    report << QStringLiteral("Wrote \"%1\" of \"%2\": the agent \"%3\" at %4 port %5.")
                  .arg(m_services.Files().GetFileName(definitions::kServerDefinitions), QLatin1String(kSystemAccount),
                      title, options.agentAddress, options.agentPort);
    return true;
}

} // namespace tw::setup
