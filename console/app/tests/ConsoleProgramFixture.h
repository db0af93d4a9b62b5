/*
 * Gives a test a throwaway copy of the console and the means to run it and read back what it did.
 * A child gets its orders through a script in its environment and appends what it shows to one
 * report file, which the test polls or compares line by line. Run waits for the child to end,
 * while Spec alone serves tests that keep a console open beside others. StartServer must come
 * before the profile helpers, since these log on to its server as admin.
 */
#pragma once
// The console program started as a separate process (the test driver with
// the program's own start-up) in a temporary program folder, under the
// test's private home and a private registry, against the real
// authorization server where a logon is needed.

#include "console/access/AccessProfiles.h"
#include "console/access/AccountDigest.h"
#include "console/access/UserAccounts.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/Privilege.h"
#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/shell/RestartTicket.h"
#include "console/shell/SingleInstanceApp.h"

#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/EnvironmentOverride.h"
#include "testing/HostProcesses.h"
#include "testing/Loopback.h"
#include "testing/OdbcTestFolder.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <netdb.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace tw::console_program_test {

// Ends and reaps the consoles that this process started from `program`
// itself (a restart), whether or not their report came.
struct SpawnedConsoles {
    std::string program;
    ~SpawnedConsoles()
    {
        std::error_code error;
        // The link /proc/PID/exe names the resolved file, so the program's path is resolved too
        // before the two are compared. The error_code overloads keep exceptions out of the
        // destructor when a process vanishes during the walk.
        const std::filesystem::path started = std::filesystem::canonical(program, error);
        for (const testsupport::HostProcess& process : testsupport::hostProcesses()) {
            if (process.parent != ::getpid()
                || std::filesystem::read_symlink("/proc/" + std::to_string(process.pid) + "/exe", error) != started)
                continue;
            ::kill(process.pid, SIGKILL);
            // Waiting after the kill means the program no longer runs when the fixture, which
            // outlives this local object, removes its folder.
            int status = 0;
            ::waitpid(process.pid, &status, 0);
        }
    }
};

// Looks only at the first IPv4 address the resolver gives. A name that does not resolve counts as
// not reaching loopback, so the tests that ask are skipped.
inline bool NameReachesLoopback(const QString& name)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    const bool loopback
        = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    ::freeaddrinfo(found);
    return loopback;
}

class ConsoleProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder.file("program"));
        std::filesystem::copy_file(TW_CONSOLE_DRIVER, Program());
        std::filesystem::copy_file(TW_CONSOLE_CONFIGURATION, m_folder.file("program/Configuration.cfg"));
    }

    std::string Program() const { return m_folder.file("program/TarnwellConsole"); }
    std::string ReportPath() const { return m_folder.file("report.txt"); }
    QStringList Report() const
    {
        return QString::fromStdString(m_folder.read("report.txt")).split(u'\n', Qt::SkipEmptyParts);
    }
    // Waits until a report line begins with `prefix`; that line, or empty.
    QString WaitForReport(const QString& prefix, int count = 1) const
    {
        // 400 tries, 50 ms apart, make about 20 seconds before the empty result.
        for (int tries = 0; tries < 400; ++tries) {
            // Counting starts afresh on each try because the whole report is read again. With a
            // count of 2, the first line with the prefix only raises this to 1 and the second is
            // returned.
            int seen = 0;
            for (const QString& line : Report()) {
                if (line.startsWith(prefix) && ++seen == count)
                    return line;
            }
            QThread::msleep(50);
        }
        return {};
    }

    // The program's path goes in front as the first argument, and the extra settings go behind the
    // fixture's own.
    testsupport::ChildSpec Spec(std::vector<std::string> arguments, const std::string& script,
        const std::vector<std::string>& extraEnvironment = {}) const
    {
        arguments.insert(arguments.begin(), Program());
        std::vector<std::string> settings { "TARNWELL_REGISTRY_MACHINE=" + m_registry.machineRoot(),
            "TARNWELL_REGISTRY_USER=" + m_registry.userRoot(), "QT_QPA_PLATFORM=offscreen",
            "TW_CONSOLE_REPORT=" + ReportPath(), "TW_CONSOLE_SCRIPT=" + script };
        // The data sources the console defines stay in the test's folder.
        for (const auto& [name, value] : testsupport::PrivateOdbcVariables(m_folder.file("odbc")))
            settings.push_back(name + "=" + value);
        settings.insert(settings.end(), extraEnvironment.begin(), extraEnvironment.end());
        testsupport::ChildSpec spec;
        spec.arguments = std::move(arguments);
        spec.environment = testsupport::childEnvironment(settings);
        spec.workingFolder = m_folder.path();
        spec.outputFile = m_folder.file("output.txt");
        return spec;
    }
    int Run(std::vector<std::string> arguments, const std::string& script = {},
        const std::vector<std::string>& extraEnvironment = {}) const
    {
        return testsupport::runToEnd(Spec(std::move(arguments), script, extraEnvironment));
    }

    static std::string Key(unsigned slot)
    {
        std::string text;
        bool valid = false;
        security::CSecurityKeyStore().GetKey(security::kConsoleKeys, slot, text, valid);
        return text;
    }

    // A server the console holds the keys of, with the accounts "ann"
    // (password `password`) and "bob" (password "b").
    void StartServer(const QString& password)
    {
        ASSERT_TRUE(m_bed.StartServer());
        // One run stores both keys, in slots 0 and 1, through the program's own options, so that
        // consoles started later find them in the private registry.
        ASSERT_EQ(
            Run({ "-k0=" + connections::testing::kServerKeys[0], "-k1=" + connections::testing::kServerKeys[1] }), 0);
        auto admin = m_bed.MakeClient();
        ASSERT_TRUE(m_bed.LogOn(*admin, QStringLiteral("admin")));
        definitions::AuthSvrFileTransport transport(*admin);
        definitions::test::FixedServices fixed(&transport);
        access::CUserAccounts accounts(fixed.Services());
        for (const auto& [name, secret] : { std::pair { QStringLiteral("ann"), password },
                 std::pair { QStringLiteral("bob"), QStringLiteral("b") } }) {
            access::CUserAccount account;
            account.SetUserName(name);
            account.SetProfile(QStringLiteral("Users"));
            account.SetPasswordDigest(access::PasswordDigest(secret));
            accounts.Add(account);
        }
        QString error;
        ASSERT_TRUE(accounts.Save(error)) << error.toStdString();
        // Both accounts name the profile "Users", which is stored only here. The number -1 singles
        // out no privilege, so all of them are granted.
        SetUsersPrivilege(-1, true);
    }
    // The profile "Users" with every privilege, but `number` as `granted`.
    void SetUsersPrivilege(int number, bool granted)
    {
        StoreUsersProfile(true, [&](access::CAccessProfile& users) {
            if (number >= 0)
                users.SetPrivilege(number, granted);
        });
    }
    // The profile "Users" with every privilege as `all`, then `adjust`.
    void StoreUsersProfile(bool all, const std::function<void(access::CAccessProfile&)>& adjust)
    {
        auto admin = m_bed.MakeClient();
        ASSERT_TRUE(m_bed.LogOn(*admin, QStringLiteral("admin")));
        definitions::AuthSvrFileTransport transport(*admin);
        definitions::test::FixedServices fixed(&transport);
        access::CAccessProfiles profiles(fixed.Services());
        access::CAccessProfile users;
        // The profile takes its privileges as a text with one character for each, '1' for granted
        // and '0' for not. The callback then changes single ones on top of this base.
        users.Set(
            QStringLiteral("Users"), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char(all ? '1' : '0')));
        adjust(users);
        profiles.Add(users);
        QString error;
        ASSERT_TRUE(profiles.Save(error)) << error.toStdString();
    }

    // The order matters: the private registry is in place before the folder and the server bed are
    // made, and it is the last of the three to go.
    testsupport::PrivateRegistry m_registry;
    testsupport::TempFolder m_folder { "tw-console" };
    connections::testing::AuthSvrTestBed m_bed;
};

} // namespace tw::console_program_test
