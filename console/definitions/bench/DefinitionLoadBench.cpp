// Loading a definition file of 10,000 include files from a real
// authorization server on loopback: the read over the secured link, the
// file check with its digest, and the parse. A second benchmark parses the
// same lines without the server, to show the share of each.

#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/IncludeFiles.h"

#include "console/base/Clock.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempHome.h"

#include <benchmark/benchmark.h>

namespace tw::definitions {
namespace {

constexpr int kEntries = 10000;

// Home, XDG folders, TMPDIR and registries in a private folder, before anything runs.
const testsupport::TempHome g_home;
const testsupport::PrivateRegistry g_registry;

CIncludeFiles makeStore(CDefinitionServices& services)
{
    CIncludeFiles store(services);
    for (int i = 0; i < kEntries; ++i) {
        CIncludeFile file;
        file.SetTitle(QStringLiteral("Include file %1").arg(i));
        file.SetLines({ QStringLiteral("sub routine_%1 {").arg(i), QStringLiteral("    my ($value) = @_;"),
            QStringLiteral("    return $value * %1;").arg(i), QStringLiteral("}") });
        file.AddAccess(QStringLiteral("Everyone:Execute"));
        store.Add(file);
    }
    return store;
}

// A server with the file saved in the user's area, and a client logged on.
class LoadedServer {
public:
    LoadedServer()
    {
        if (!m_bed.StartServer() || !m_bed.LogOn(*m_client, QStringLiteral("bench")))
            return;
        QString error;
        m_ready = makeStore(m_services).Save(error);
    }

    bool IsReady() const { return m_ready; }
    CDefinitionServices& Services() { return m_services; }

private:
    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_client = m_bed.MakeClient();
    AuthSvrFileTransport m_transport { *m_client };
    CDefinitionServices m_services { systemClock(), m_bed.Comms(), &m_transport };
    bool m_ready = false;
};

void BM_LoadIncludeFilesFromServer(benchmark::State& state)
{
    LoadedServer server;
    if (!server.IsReady()) {
        state.SkipWithError("the server could not be started or written to");
        return;
    }
    for (auto _ : state) {
        CIncludeFiles store(server.Services());
        QString error;
        if (!store.Load(nullptr, error) || store.GetCount() != kEntries || !store.IsValid()) {
            state.SkipWithError("the file did not load whole");
            return;
        }
        benchmark::DoNotOptimize(store.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LoadIncludeFilesFromServer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseIncludeFiles(benchmark::State& state)
{
    const connections::testing::CommsPreferencesHolder comms;
    CDefinitionServices services(systemClock(), comms);
    QStringList lines;
    makeStore(services).SerializeAll(lines);
    for (auto _ : state) {
        CIncludeFiles store(services);
        store.ParseLines(nullptr, lines);
        benchmark::DoNotOptimize(store.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ParseIncludeFiles)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tw::definitions
