// Reloading four library mappings of 2,000 DOS commands each from a real
// authorization server on loopback (CMappings::ReloadAll: the owner switch,
// the read, the file check, the parse and the change marks of every
// library), against a baseline that registers each library and loads the
// same file into a plain store.

#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/IncludeFiles.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/Mappings.h"

#include "console/access/SessionAccount.h"
#include "console/base/Clock.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/scripts/IncludeResolver.h"
#include "console/tools/DosCommandList.h"
#include "testing/BenchRatios.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempHome.h"

#include <benchmark/benchmark.h>

#include <array>

namespace tw::definitions {
namespace {

constexpr int kLibraries = 4;
constexpr int kCommands = 2000;

// Home, XDG folders, TMPDIR and registries in a private folder, before anything runs.
const testsupport::TempHome g_home;
// Objects at namespace scope in one file are built in the order they stand and destroyed in
// reverse, so the registry starts after the private home and ends before it.
const testsupport::PrivateRegistry g_registry;

QString libraryName(int i)
{
    return QStringLiteral("Library %1").arg(i);
}

// A server whose libraries hold the commands, and a client logged on as "bench".
class LibraryServer {
public:
    // The members are complete before this body runs, so it can use the client and the mappings at
    // once. When the server does not start or the logon fails, m_ready stays false and both
    // benchmarks skip themselves.
    LibraryServer()
    {
        m_session.SetUserName(QStringLiteral("bench"));
        if (!m_bed.StartServer() || !m_bed.LogOn(*m_client, QStringLiteral("bench")))
            return;
        tools::CDosCommandList commands(m_services);
        for (int i = 0; i < kCommands; ++i) {
            tools::CDosCommandDef command;
            command.SetTitle(QStringLiteral("Command %1").arg(i));
            // The remainder spreads the commands over 20 folders, 100 in each.
            command.SetFolder(QStringLiteral("Folder %1").arg(i % 20));
            command.SetApplication(QStringLiteral("/usr/bin/uptime"));
            command.SetDescription({ QStringLiteral("Shows how long the machine has run.") });
            commands.Add(command);
        }
        QStringList lines;
        commands.SerializeAll(lines);
        m_ready = true;
        for (int i = 0; i < kLibraries; ++i) {
            // The write names no owner, so the registration has to come first: it decides whose
            // area receives the file.
            m_client->RegisterUser(OwnerText(i), QStringLiteral("PC"));
            QString error;
            // After one failed write the && skips the remaining writes and m_ready stays false,
            // though the libraries are still mapped.
            m_ready = m_ready && m_client->WriteFile(false, m_services.Files().GetFileName(kDosCommands), lines, error);
            // The names differ, so each call adds a mapping and library i ends at position i.
            m_mappings.MapLibrary(libraryName(i), kMappedDosCommands);
        }
        // Leaves the connection registered as the session's own user again, not as the last
        // library.
        m_client->RegisterUser(QStringLiteral("bench"), QStringLiteral("PC"));
    }

    static QString OwnerText(int i) { return QStringLiteral("{Library} ") + libraryName(i); }
    // The count also catches a library that MapLibrary did not add.
    bool IsReady() const { return m_ready && m_mappings.GetCount() == kLibraries; }
    CDefinitionServices& Services() { return m_services; }
    connections::CAuthSvrClient& Client() { return *m_client; }
    CMappings& Mappings() { return m_mappings; }

private:
    // The order of the members matters: each initialiser uses members declared above it, and
    // destruction runs the other way, so the mappings go before the services, client, session and
    // resolver they refer to.
    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_client = m_bed.MakeClient();
    AuthSvrFileTransport m_transport { *m_client };
    CDefinitionServices m_services { systemClock(), m_bed.Comms(), &m_transport };
    tw::test::RecordedBoxes m_boxes;
    access::CSessionAccount m_session { m_services, *m_client, m_boxes };
    CIncludeFiles m_includes { m_services };
    scripts::CIncludeResolver m_resolver { m_includes };
    CMappings m_mappings { m_services, *m_client, m_session, m_resolver };
    bool m_ready = false;
};

LibraryServer& server()
{
    // Built on the first call and shared by both benchmarks. They call it ahead of their timing
    // loops, so filling the server is not measured.
    static LibraryServer instance;
    return instance;
}

void BM_ReloadMappings(benchmark::State& state)
{
    LibraryServer& libraries = server();
    if (!libraries.IsReady()) {
        state.SkipWithError("the server could not be started or written to");
        return;
    }
    for (auto _ : state) {
        // No host is set on these mappings, so the time contains no load window and no favourites.
        libraries.Mappings().ReloadAll();
        for (int i = 0; i < kLibraries; ++i) {
            // A partly loaded library would look like a fast one. SkipWithError does not leave the
            // loop by itself, hence the return.
            if (libraries.Mappings().GetAt(i).GetDosCommands().GetCount() != kCommands) {
                state.SkipWithError("a library did not load whole");
                return;
            }
        }
    }
    // One iteration counts 4 * 2000 = 8000 commands, the same as in the baseline, so the item
    // rates compare directly.
    state.SetItemsProcessed(state.iterations() * kLibraries * kCommands);
}
// Wall-clock time includes waiting for the server's answers, which CPU time would miss. It also
// adds "/real_time" to the reported name, which the ratio table in main relies on.
BENCHMARK(BM_ReloadMappings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadLibrariesDirectly(benchmark::State& state)
{
    LibraryServer& libraries = server();
    if (!libraries.IsReady()) {
        state.SkipWithError("the server could not be started or written to");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kLibraries; ++i) {
            libraries.Client().RegisterUser(LibraryServer::OwnerText(i), QStringLiteral("PC"));
            // A new store for each library, so every load starts empty; building and destroying it
            // is part of the measured time.
            tools::CDosCommandList commands(libraries.Services());
            QString error;
            if (!commands.Load(nullptr, error) || commands.GetCount() != kCommands) {
                state.SkipWithError("a library did not load whole");
                return;
            }
        }
        // Inside the loop, so one iteration makes five registrations: four libraries and the way
        // back.
        libraries.Client().RegisterUser(QStringLiteral("bench"), QStringLiteral("PC"));
    }
    state.SetItemsProcessed(state.iterations() * kLibraries * kCommands);
}
BENCHMARK(BM_LoadLibrariesDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tw::definitions

int main(int argc, char** argv)
{
    // The names have to match the reported ones exactly, suffix included; renaming a benchmark or
    // dropping UseRealTime means changing them here.
    static constexpr std::array<tw::testsupport::BenchRatio, 1> kRatios { {
        { "BM_ReloadMappings/real_time", "BM_LoadLibrariesDirectly/real_time", 1.5 },
    } };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
