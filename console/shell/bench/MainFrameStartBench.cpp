// The console's start-up after logon, against a real authorization server
// on loopback: the application object's load of the user's 1,000 agent
// definitions (in ten groups), then the main frame from its creation to
// "Ready", where the user's 1,000 include files and a mapped library of
// another 1,000 load, with every other step of the start-up. Beside it the
// bare logon round trip of the same run: connect, secure the link and
// register the user.

#include "console/access/AccessProfiles.h"
#include "console/access/UserAccounts.h"
#include "console/app/ConsoleServices.h"
#include "console/base/Clock.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/LibraryList.h"
#include "console/mappings/MappingKinds.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/shell/CommandLine.h"
#include "console/shell/SingleInstanceApp.h"
#include "console/shell/tests/NoTrayShell.h"
#include "console/shell/ui/AbsentNeighbours.h"
#include "console/shell/ui/CMainFrame.h"
#include "console/shell/ui/ConsoleBackgroundThreads.h"
#include "testing/GuiBenchRatios.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempHome.h"

#include "common/security/SecurityKeyPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tw;

// Tied to the ten groups of 100 in saveAgentDefinitions, and compared with the loaded counts at
// the end of StartUp.
constexpr int kEntries = 1000;
const QString kUser = QStringLiteral("bench");
const QString kLibrary = QStringLiteral("{Library} Tools");

// Home, XDG folders and registries in a private folder, before anything runs.
const testsupport::TempHome g_home;
// Defined after g_home, so it is built after it and destroyed before it.
const testsupport::PrivateRegistry g_registry;

// Fills the services' own agent list, saves it and empties it again, so the agents that StartUp
// counts first come from its Load. The result of Save is kept before ClearAll and returned either
// way.
bool saveAgentDefinitions(connections::CAgentDefinitions& agents)
{
    for (int i = 0; i < kEntries; ++i)
        agents.AddAgentFields(QStringLiteral("agent %1").arg(i), QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250),
            QStringLiteral("7251"), {}, QStringLiteral("Agent number %1").arg(i),
            { QStringLiteral("ROLE=server"), QStringLiteral("INDEX=%1").arg(i) }, true, true, 8);
    // Group 3 takes agents 300 to 399. Ten times 100 matches kEntries, so every agent is in
    // exactly one group.
    for (int group = 0; group < 10; ++group) {
        QStringList members;
        for (int i = group * 100; i < (group + 1) * 100; ++i)
            members << QStringLiteral("agent %1").arg(i);
        agents.AddGroupFields(QStringLiteral("group %1").arg(group), members, true);
    }
    QString error;
    const bool saved = agents.Save(error);
    agents.ClearAll();
    return saved;
}

// Works on a store of its own, not on the services' include files. The definitions go to whichever
// user the client was last registered as, so the caller has to call RegisterUser first.
bool saveIncludeFiles(definitions::CDefinitionServices& services, const QString& prefix)
{
    definitions::CIncludeFiles store(services);
    for (int i = 0; i < kEntries; ++i) {
        definitions::CIncludeFile file;
        file.SetTitle(QStringLiteral("%1 %2").arg(prefix).arg(i));
        // One arg call replaces both "%1" marks: entry 7 reads "sub routine_7 { return 7; }".
        file.SetLines({ QStringLiteral("sub routine_%1 { return %1; }").arg(i) });
        store.Add(file);
    }
    QString error;
    return store.Save(error);
}

// The server with the user's account, own definitions and a mapped library,
// and the console's services logged on as that user.
class Session {
public:
    // Any step that fails returns early and leaves m_ready false, so a benchmark has to ask
    // IsReady before it uses the object.
    Session()
    {
        // The console gets the test server's keys, slot by slot, before the logon that secures the
        // link with them.
        for (unsigned slot = 0; slot < connections::testing::kServerKeys.size(); ++slot)
            m_services.securityKeys().SetKey(security::kConsoleKeys, slot, connections::testing::kServerKeys[slot]);
        // The order counts, and the first failure stops the rest: folders, then the server, then
        // the logon to it as "System", under which the accounts, profiles and libraries below are
        // saved.
        if (!m_services.programFolders().Init() || !m_bed.StartServer()
            || !m_bed.LogOn(m_services.authSvrClient(), QStringLiteral("System")))
            return;
        definitions::CDefinitionServices& definitions = m_services.definitionServices();
        access::CUserAccount account;
        account.SetUserName(kUser);
        account.SetProfile(QStringLiteral("Operators"));
        access::CUserAccounts accounts(definitions);
        accounts.Add(account);
        access::CAccessProfile profile;
        // The profile bears the name that the account above refers to. It starts with one "0" for
        // each privilege, after which 87 and 89 are set.
        profile.Set(QStringLiteral("Operators"), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
        profile.SetPrivilege(87, true);
        profile.SetPrivilege(89, true);
        access::CAccessProfiles profiles(definitions);
        profiles.Add(profile);
        definitions::CLibraryList libraries(definitions);
        libraries.Add(kLibrary);
        QString error;
        if (!accounts.Save(error) || !profiles.Save(error) || !libraries.Save(error))
            return;
        connections::CAuthSvrClient& client = m_services.authSvrClient();
        // The library is registered like a user, so that the next save goes to it.
        client.RegisterUser(kLibrary, connections::testing::kComputer);
        if (!saveIncludeFiles(definitions, QStringLiteral("Library routine")))
            return;
        // Back to the user, and last, because the account, the session profile and the agent
        // definitions below are handled under this registration.
        client.RegisterUser(kUser, connections::testing::kComputer);
        if (!saveIncludeFiles(definitions, QStringLiteral("Own routine")))
            return;
        access::CSessionAccount& session = m_services.sessionAccount();
        session.SetUserName(kUser);
        session.SetServerAddress(QStringLiteral("127.0.0.1"));
        session.SetServerPort(m_bed.Port());
        // The account comes first, as it names the profile of the session.
        if (!session.LoadAccount(false) || !session.LoadSessionProfile()
            || !saveAgentDefinitions(m_services.agentDefinitions()))
            return;
        // Maps the library by its bare name, kLibrary without the "{Library} " prefix. This is the
        // one mapping that StartUp expects to find.
        m_services.mappings().MapLibrary(QStringLiteral("Tools"), definitions::kMappedIncludeFiles);
        m_ready = true;
    }

    bool IsReady() const { return m_ready; }

    // Loads the agent definitions as the application object does after
    // logon, builds the frame and runs the start-up until "Ready"; false
    // when it did not get there.
    bool StartUp()
    {
        QString error;
        // Runs again in each iteration on the same services object, so it has to replace the
        // agents already there: the count checked at the end must be kEntries every time.
        if (!m_services.agentDefinitions().Load(nullptr, error))
            return false;
        // A local object, so closing down the frame also falls within the measured time.
        shell::CMainFrame frame(shell::MainFrameContext { m_services,
            m_absent.Neighbours(m_services.alarmProcessor(), m_threads), m_commandLine, m_instance, m_tray, false });
        if (!frame.Create())
            return false;
        frame.show();
        // Qt owns the posted event and deletes it. The start-up runs when the loop below delivers
        // it, not inside this call.
        QCoreApplication::postEvent(&frame,
            new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::Start), 1, 0));
        QElapsedTimer waited;
        waited.start();
        // The tray icon timer is the sign that the start-up has come to its end. processEvents
        // does not wait when nothing is pending, so polling adds no sleep to the result; after 60
        // seconds the loop gives up.
        while (!frame.IsTimerActive(shell::CMainFrame::kTrayIconTimer) && waited.elapsed() < 60000)
            QCoreApplication::processEvents();
        // The loop also ends on the time limit, so the timer is asked again. The counts turn an
        // incomplete load into a failure instead of a falsely short time. The library's files are
        // not among the include files counted here.
        return frame.IsTimerActive(shell::CMainFrame::kTrayIconTimer)
            && m_services.includeFiles().GetCount() == kEntries && m_services.mappings().GetCount() == 1
            && m_services.agentDefinitions().GetAgentCount() == kEntries;
    }

    bool LogOnOnce()
    {
        // A new client for each logon, so that the connection is made anew; its destruction is
        // measured too. The services' own client is not touched.
        const std::unique_ptr<connections::CAuthSvrClient> client = m_bed.MakeClient();
        return m_bed.LogOn(*client, kUser);
    }

private:
    // The order of the members matters: the server is built first and destroyed last, after the
    // services whose client is connected to it. The boxes must precede the services that take
    // them, and the services must precede the root registration and the threads made from them.
    connections::testing::AuthSvrTestBed m_bed;
    test::RecordedBoxes m_boxes;
    ConsoleServices m_services { systemClock(), m_boxes };
    ServiceRootRegistration m_root { m_services.root() };
    CCommandLine m_commandLine;
    CSingleInstanceApp m_instance;
    shell::test::NoTrayShell m_tray;
    shell::AbsentNeighbours m_absent;
    shell::ConsoleBackgroundThreads m_threads { m_services.alarmsThread(), m_services.perlThread(),
        m_services.trendingThread() };
    bool m_ready = false;
};

void BM_StartUpToReady(benchmark::State& state)
{
    // Built before the loop, so server start and saving are not timed. The library may call this
    // function several times to find its iteration count, and each call sets up a new session.
    Session session;
    if (!session.IsReady()) {
        state.SkipWithError("the server could not be set up");
        return;
    }
    for (auto _ : state) {
        if (!session.StartUp()) {
            state.SkipWithError("the start-up did not reach Ready");
            return;
        }
    }
}
// Measured in elapsed time, as processor time would leave out the waiting for the server.
BENCHMARK(BM_StartUpToReady)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogonRoundTrip(benchmark::State& state)
{
    Session session;
    if (!session.IsReady()) {
        state.SkipWithError("the server could not be set up");
        return;
    }
    for (auto _ : state) {
        if (!session.LogOnOnce()) {
            state.SkipWithError("the logon failed");
            return;
        }
    }
}
BENCHMARK(BM_LogonRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The names must match the registered ones exactly, and UseRealTime adds "/real_time" to them.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_StartUpToReady/real_time", "BM_LogonRoundTrip/real_time", 0.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
