// The Displays tree of a selection pane refilled (CSelectionDlg::LoadDisplays:
// the entries of 5,000 custom displays in 200 folders and of two mapped
// libraries of 500 displays in 20 folders each, placed under their folders
// by the sorting rules, with the expansion kept, into the pane's tree view)
// against a QStandardItemModel under a QTreeView given the same nodes in the
// same folders and order, appended with no search.

#include "console/access/SessionAccount.h"
#include "console/base/Clock.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/HelpService.h"
#include "console/core/ProgramFolders.h"
#include "console/customdisplay/CusDspList.h"
#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/DefinitionStores.h"
#include "console/definitions/IncludeFiles.h"
#include "console/mappings/DefinitionKinds.h"
#include "console/mappings/Mapping.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/Mappings.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/scripts/IncludeResolver.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/tests/SampleFavourites.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/selection/ui/SelectionPaneHost.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CSettingsStore.h"
#include "console/settings/PrefsStorage.h"
#include "console/setup/StandardErrorBoxes.h"
#include "console/ui/OutBarSharedState.h"
#include "testing/GuiBenchRatios.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempHome.h"

#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <vector>

namespace tw::selection {
namespace selection_tree_bench {

constexpr int kOwnDisplays = 5000;
// Displays are dealt out by i % 200, which gives 5,000 / 200 = 25 to each folder.
constexpr int kOwnFolders = 200;
constexpr int kLibraries = 2;
constexpr int kLibraryDisplays = 500;
// Here too each folder gets 500 / 20 = 25 displays, so folders are equally full in all three
// sources.
constexpr int kLibraryFolders = 20;

// Home, XDG folders, TMPDIR and registries in a private folder, before anything runs.
const testsupport::TempHome g_home;
// Globals of one source file are constructed from top to bottom, so this one follows the private
// home folder and is destroyed before it.
const testsupport::PrivateRegistry g_registry;

// Satisfies the pane's host interface with empty actions and neutral answers (0, null, false), so
// the pane runs without a main window and nothing outside it is opened.
class QuietHost final : public SelectionPaneHost {
public:
    quint32 FrameReceiver() const override { return 0; }
    QWidget* MainWindow() const override { return nullptr; }
    void OpenDocumentationFile(const QString&) override { }
    void ShowHtmlPage(const QString&, const QStringList&) override { }
    void OpenFileExplorer() override { }
    void OpenFileSecurityExplorer() override { }
    void OpenRegistryExplorer() override { }
    void ShowCurrentAlarms() override { }
    void RunManager(int, int) override { }
    bool PreviewSession(int, int) override { return false; }
    void RunFavouritesManager(QWidget*) override { }
    void ExportTerminalDefinitions() override { }
    html::HtmlPageContext PageContext() const override { return {}; }
};

// Drops help requests, so that no help viewer can start during a measurement.
class NoHelp final : public HelpService {
public:
    void Open(const HelpRequest&) override { }
};

customdisplay::CCusDspDef Display(const QString& title, const QString& folder)
{
    customdisplay::CCusDspDef display;
    display.SetTitle(title);
    display.SetFolder(folder);
    return display;
}

// A node of the filled tree, in the order it is shown, with its depth.
struct PlannedNode {
    // 0 for a node at the root; the baseline uses it to find the parent again.
    int depth;
    QString text;
    int image;
    quint64 data;
};

// The pane of "bench" over a real server, its displays in memory.
class DisplaysWorld {
public:
    DisplaysWorld()
    {
        m_session.SetUserName(QStringLiteral("bench"));
        // Every early return leaves m_ready false, and here m_pane is still null. Callers must
        // therefore ask IsReady before they use Pane or Tree.
        if (!m_bed.StartServer() || !m_bed.LogOn(*m_client, QStringLiteral("bench")))
            return;
        auto& own = m_stores.Get<customdisplay::CCusDspList>(definitions::kCustomDisplayDefinitions);
        // 7919 shares no factor with 5,000, so the products modulo 5,000 take each number from 0
        // to 4,999 once, in scattered order: 0, 2919, 838 and so on. Titles are unique and are
        // added unsorted. The largest product, about 39.6 million, fits an int.
        for (int i = 0; i < kOwnDisplays; ++i)
            own.Add(Display(QStringLiteral("Display %1").arg((i * 7919) % kOwnDisplays),
                QStringLiteral("Folder %1").arg(i % kOwnFolders)));
        for (int library = 0; library < kLibraries; ++library) {
            const int position
                = m_mappings.MapLibrary(QStringLiteral("Library %1").arg(library), definitions::kMappedCustomDisplays);
            // A library that cannot be mapped ends the setup, since the tree would otherwise hold
            // fewer nodes than the benchmark is meant to measure.
            if (position < 0)
                return;
            auto& displays = m_mappings.GetAt(position).GetCustomDisplays();
            for (int i = 0; i < kLibraryDisplays; ++i)
                displays.Add(Display(
                    QStringLiteral("Library display %1").arg(i), QStringLiteral("Area %1").arg(i % kLibraryFolders)));
        }
        m_folders.Init();
        m_pane = std::make_unique<CSelectionDlg>(
            SelectionPaneServices { m_session, m_mappings, m_stores, m_prefs, m_prefsStorage, m_settings, m_favourites,
                m_receivers, m_boxes, m_help, m_folders, m_outBar, m_host, false },
            nullptr);
        m_pane->SetMainPane(true);
        m_pane->resize(300, 800);
        m_pane->show();
        // The first fill happens during setup, so the timed calls replace existing content, and
        // the baseline has a finished tree to copy.
        m_pane->LoadDisplays();
        m_ready = Tree().Model().rowCount() > 0;
    }

    bool IsReady() const { return m_ready; }
    CSelectionDlg& Pane() { return *m_pane; }
    CSelectOptionBarTreeCtrl& Tree() { return *m_pane->Tree(kDisplaysCategory); }
    int CountNodes(const QModelIndex& parent = {})
    {
        int count = 0;
        // Counts each child and, by recursion, all that lies below it; folders count as well as
        // displays.
        for (int row = 0; row < Tree().Model().rowCount(parent); ++row)
            count += 1 + CountNodes(Tree().Model().index(row, 0, parent));
        return count;
    }
    // The filled tree's nodes in the order they are shown.
    void Plan(std::vector<PlannedNode>& nodes, const QModelIndex& parent = {}, int depth = 0)
    {
        const ui::TreeItemModel& model = Tree().Model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex node = model.index(row, 0, parent);
            // A node is recorded before its children, so the depth rises by at most one from a
            // node to the next. The baseline's stack of parents relies on that.
            nodes.push_back({ depth, model.Text(node), model.Image(node), model.ItemData(node) });
            Plan(nodes, node, depth + 1);
        }
    }

private:
    // Members are built in the order written and destroyed in reverse. Many take references to
    // earlier ones, as the client comes from the test bed and the transport uses the client, so
    // the order cannot be changed freely.
    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_client = m_bed.MakeClient();
    definitions::AuthSvrFileTransport m_transport { *m_client };
    definitions::CDefinitionServices m_services { systemClock(), m_bed.Comms(), &m_transport };
    setup::StandardErrorBoxes m_boxes;
    access::CSessionAccount m_session { m_services, *m_client, m_boxes };
    definitions::CIncludeFiles m_includes { m_services };
    scripts::CIncludeResolver m_resolver { m_includes };
    definitions::CMappings m_mappings { m_services, *m_client, m_session, m_resolver };
    definitions::DefinitionStores m_stores { definitions::DefinitionKindTable(), { m_services, m_resolver } };
    settings::CPrefs m_prefs;
    settings::ApplicationState m_state;
    settings::CSettingsStore m_settings { m_state, *m_client, true };
    settings::PrefsStorage m_prefsStorage { m_prefs, m_settings, *m_client, m_session, m_services, QString() };
    sample_favourites::SampleFavourites m_favourites;
    shell::ReceiverRegistry m_receivers;
    NoHelp m_help;
    CProgramFolders m_folders;
    ui::OutBarSharedState m_outBar;
    QuietHost m_host;
    // Declared after everything it is given references to, so the pane is destroyed before any of
    // them.
    std::unique_ptr<CSelectionDlg> m_pane;
    bool m_ready = false;
};

// Each case builds its own world, which ends before the application does.
void BM_LoadDisplays(benchmark::State& state)
{
    // Starting the server, adding the displays and the first fill all happen before the loop and
    // are not timed.
    DisplaysWorld displays;
    if (!displays.IsReady()) {
        state.SkipWithError("the server could not be started or the pane not filled");
        return;
    }
    // Taken once outside the loop, because walking the whole tree would add to the measured time.
    const int nodes = displays.CountNodes();
    for (auto _ : state) {
        displays.Pane().LoadDisplays();
        // A refill that silently failed would look very fast, so an empty root stops the case with
        // an error. Asking for the root's row count costs next to nothing beside the fill.
        if (displays.Tree().Model().rowCount() == 0) {
            state.SkipWithError("the tree is empty");
            return;
        }
    }
    state.counters["nodes"] = nodes;
}
// With UseRealTime the library measures by wall clock and adds "/real_time" to the reported name,
// which the ratio table in main has to repeat.
BENCHMARK(BM_LoadDisplays)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StandardItemModel(benchmark::State& state)
{
    DisplaysWorld displays;
    if (!displays.IsReady()) {
        state.SkipWithError("the server could not be started or the pane not filled");
        return;
    }
    std::vector<PlannedNode> plan;
    // Copies the nodes from a really filled pane, so both cases hold the same texts, images and
    // data in the same order. The pane itself takes no part in the timed loop.
    displays.Plan(plan);
    QStandardItemModel model;
    // Declared after the model, so the view is destroyed first and never refers to a dead model.
    QTreeView view;
    view.setModel(&model);
    view.setHeaderHidden(true);
    // The same size as the pane, to keep the painted areas comparable.
    view.resize(300, 800);
    view.show();
    for (auto _ : state) {
        // Keeps the view from painting between insertions, as a caller of the tree's own fills is
        // expected to do.
        view.setUpdatesEnabled(false);
        model.clear();
        // parents[d] is the item that takes nodes of depth d. The root item is fetched after
        // clear(), which discards the old items, and must not be kept from one round to the next.
        std::vector<QStandardItem*> parents { model.invisibleRootItem() };
        for (const PlannedNode& node : plan) {
            // appendRow passes ownership to the parent, so the clear() of the next round frees the
            // items.
            auto* item = new QStandardItem(node.text);
            item->setData(node.image, Qt::UserRole);
            item->setData(node.data, Qt::UserRole + 1);
            // Cuts the stack back to the node's parent. After a folder at depth 0 and its child at
            // depth 1 the stack is root, folder, child; a second child at depth 1 shortens it to
            // root, folder and lands in the same folder.
            parents.resize(std::size_t(node.depth) + 1);
            parents.back()->appendRow(item);
            parents.push_back(item);
        }
        view.setUpdatesEnabled(true);
    }
    // Reported under the same counter name as in the other case, so equal tree sizes can be seen
    // in the output.
    state.counters["nodes"] = int(plan.size());
}
BENCHMARK(BM_StandardItemModel)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace selection_tree_bench
} // namespace tw::selection

int main(int argc, char** argv)
{
    // The names must match the reported benchmark names exactly. The 2.0 is the highest accepted
    // ratio of the pane's time to the baseline's.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_LoadDisplays/real_time", "BM_StandardItemModel/real_time", 2.0,
            "upper bound: the baseline appends the finished tree's nodes, collecting no entries and placing none" },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
