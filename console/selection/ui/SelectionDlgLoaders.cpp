// The selection pane's loaders: each tree refilled from its entries, with
// its drawing off, keeping the expansion the user left (or, on its first
// fill, the one saved at the last close).

#include "console/selection/ui/CSelectionDlg.h"

#include "console/access/SessionAccount.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"
#include "console/definitions/DefinitionStores.h"
#include "console/mappings/MappingKinds.h"
#include "console/selection/ExpansionKeys.h"
#include "console/selection/SelectionCategories.h"
#include "console/selection/SelectionEntries.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/SelectionTree.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/SelectionPaneHost.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CSettingsStore.h"

#include <algorithm>
#include <span>

namespace tw::selection {

namespace selection_dlg_loaders {

// Refills the category trees from the definition stores, the mappings and the favourites. Each
// loader first gathers its entries and then gives refill a callback that puts them into the tree.
// Around that callback refill collects and restores the expansion and the selected node, and keeps
// drawing off. RefreshTree runs the loaders that belong to the pane's mode. SelectItem fills
// nothing and works on the nodes that are there.
QList<EntryFacts> Describe(const definitions::CDefinitionList& list)
{
    QList<EntryFacts> facts;
    list.DescribeEntries(facts);
    return facts;
}

QList<EntryFacts> Describe(const definitions::DefinitionStores& stores, std::uint32_t kind)
{
    const definitions::CDefinitionList* list = stores.Find(kind);
    // A kind without a store counts as empty, so a tree fed from several kinds still shows the
    // others.
    return list != nullptr ? Describe(*list) : QList<EntryFacts>();
}

// The texts of the node and its ancestors, the top-level one first.
QStringList TextPath(const QModelIndex& node)
{
    QStringList path;
    // An invalid node, as when nothing is selected, gives an empty path, which refill takes to
    // mean that there is no selection to restore.
    for (QModelIndex at = node; at.isValid(); at = at.parent())
        path.prepend(at.data().toString());
    return path;
}

// The node reached by the texts, level by level; invalid when a level has
// none or more than one node with its text.
QModelIndex FindByTextPath(const QAbstractItemModel& model, const QStringList& path)
{
    // The invalid index stands for the root, so the first text is looked for among the top-level
    // nodes. An empty path returns it unchanged.
    QModelIndex parent;
    for (const QString& text : path) {
        QModelIndex found;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex child = model.index(row, 0, parent);
            if (child.data().toString() != text)
                continue;
            // With two nodes of the same text there is no telling which one was meant, and
            // selecting the wrong one would aim the next command at another entry.
            if (found.isValid())
                return {};
            found = child;
        }
        if (!found.isValid())
            return {};
        parent = found;
    }
    return parent;
}

} // namespace selection_dlg_loaders

using namespace selection_dlg_loaders;

void CSelectionDlg::refill(int category, const std::function<void(SelectionTree&)>& fill)
{
    // Lets the loaders be called before the dialog has been initialised.
    createTrees();
    CSelectOptionBarTreeCtrl* tree = Tree(category);
    // The main pane has no favourites tree, for example; the callback is then not run at all.
    if (tree == nullptr)
        return;
    ui::TreeItemModel& model = tree->Model();
    // A tree with nodes hands on its present expansion; an empty one takes the saved keys. Either
    // must be read before the fill, which replaces the nodes they describe.
    const QStringList keys = model.rowCount() > 0 ? CollectExpandedPaths(model, *tree)
                                                  : m_services.settings.GetStringArray(ExpansionSettingsKey(category));
    // The refill makes every node anew: the node the user chose is found
    // again by its texts, so a command takes the entry the user chose.
    const QStringList chosen = TextPath(tree->currentIndex());
    // Updates and drawing are turned back on only at the end of the method, so a return added in
    // between would leave the tree frozen.
    tree->setUpdatesEnabled(false);
    tree->SetDrawEnabled(false);
    SelectionTree content(model, category);
    fill(content);
    // Both the preference and the tree's own flag must be on; the two can differ while a changed
    // preference has not yet gone through ApplySingleExpand.
    const bool singleExpand = m_services.prefs.GetSingleExpand() && tree->IsSingleExpand();
    // Has to follow the fill, because the keys can only be matched to nodes that exist.
    RestoreExpansion(model, keys, singleExpand, *tree);
    // In single-expand mode the restore has chosen the folders it opened.
    if (const QModelIndex node = FindByTextPath(model, chosen); !singleExpand && !chosen.isEmpty() && node.isValid())
        tree->Select(node);
    tree->SetDrawEnabled(true);
    tree->setUpdatesEnabled(true);
}

int CSelectionDlg::RefreshTree()
{
    // The favourites pane fills just its favourites tree; the definition trees it also owns are
    // not filled here.
    if (m_favouritesMode)
        return LoadFavorites();
    const definitions::DefinitionStores& stores = m_services.stores;
    // The result of Find is dereferenced directly, so each of the five kinds asked for below must
    // have a store.
    const auto list
        = [&stores](std::uint32_t kind) -> const definitions::CDefinitionList& { return *stores.Find(kind); };
    LoadAlarms(list(definitions::kAlarmDefinitions));
    LoadFilters(list(definitions::kFilterDefinitions));
    LoadDisplays();
    LoadReports(list(definitions::kReportDefinitions));
    // Sessions come from the configuration definitions, and tasks, on the next line, from the
    // script definitions.
    LoadSessions(list(definitions::kConfigurationDefinitions));
    LoadTasks(list(definitions::kScriptDefinitions));
    LoadTools();
    return 0;
}

bool CSelectionDlg::SelectItem(const QString& category, const QString& library, const QString& title)
{
    const std::span<const CategoryRow> rows = CategoryTable();
    // The text must equal the table's entry exactly, including upper and lower case.
    const auto row = std::find_if(
        rows.begin(), rows.end(), [&category](const CategoryRow& r) { return category == QLatin1StringView(r.text); });
    // An unknown text gives a null tree and so ends in the same false as a category without a
    // tree.
    CSelectOptionBarTreeCtrl* tree = row != rows.end() ? Tree(row->number) : nullptr;
    if (tree == nullptr)
        return false;
    // The SelectionTree here is a temporary wrapper around the filled model, used only for the
    // search.
    const QModelIndex node = SelectionTree(tree->Model(), row->number).FindEntry(library, title);
    if (!node.isValid())
        return false;
    // Starts at the parent and climbs to the top level, so the folders open while the found node
    // itself is not expanded.
    for (QModelIndex folder = node.parent(); folder.isValid(); folder = folder.parent())
        tree->expand(folder);
    tree->Select(node);
    tree->scrollTo(node);
    return true;
}

void CSelectionDlg::loadDefinitions(
    int category, int image, std::uint32_t mappingBit, const definitions::CDefinitionList& list)
{
    const EntrySources sources { m_services.session, m_services.mappings };
    // The entries are gathered before refill starts, which keeps the time with drawing off short.
    // The mapping bit tells which kind of definition the mappings are to contribute.
    const SelectionEntries entries = DefinitionEntries(sources, Describe(list), mappingBit);
    const bool canEdit = CanEditKind(category, m_services.session);
    refill(category, [&](SelectionTree& tree) {
        tree.FillSorted(entries, image, canEdit);
        // The fixed nodes are added after the sorted fill, so they stand above the entries and
        // take no part in the sorting.
        if (category == kAlarmsCategory) {
            tree.InsertAtRoot(0, QStringLiteral("Remove Alarm"), kRemoveAlarmImage, NodeData(kAlarmNode, kRemoveIndex));
            // Also inserted at row 0, so it pushes "Remove Alarm" down to row 1. Its node data is
            // of the Getting Started kind, so a double-click is handled as that kind and not as an
            // alarm.
            tree.InsertAtRoot(0, QStringLiteral("Current Alarms"), kAlarmImage, NodeData(kGettingStartedNode, 15));
        } else if (category == kFiltersCategory) {
            tree.InsertAtRoot(
                0, QStringLiteral("Remove Filter"), kRemoveFilterImage, NodeData(kFilterNode, kRemoveIndex));
        }
    });
}

void CSelectionDlg::LoadAlarms(const definitions::CDefinitionList& list)
{
    loadDefinitions(kAlarmsCategory, kAlarmImage, definitions::kMappedAlarms, list);
}

void CSelectionDlg::LoadFilters(const definitions::CDefinitionList& list)
{
    loadDefinitions(kFiltersCategory, kFilterImage, definitions::kMappedFilters, list);
}

void CSelectionDlg::LoadReports(const definitions::CDefinitionList& list)
{
    loadDefinitions(kReportsCategory, kReportImage, definitions::kMappedReports, list);
}

void CSelectionDlg::LoadSessions(const definitions::CDefinitionList& list)
{
    loadDefinitions(kSessionsCategory, kSessionImage, definitions::kMappedSessions, list);
}

void CSelectionDlg::LoadTasks(const definitions::CDefinitionList& list)
{
    loadDefinitions(kTasksCategory, kTaskImage, definitions::kMappedTasks, list);
}

void CSelectionDlg::LoadDisplays()
{
    const EntrySources sources { m_services.session, m_services.mappings };
    // The displays tree joins two kinds of definition, custom and saved displays, which is why it
    // does not go through loadDefinitions.
    const SelectionEntries entries
        = DisplayEntries(sources, m_services.prefs, Describe(m_services.stores, definitions::kCustomDisplayDefinitions),
            Describe(m_services.stores, definitions::kSavedDisplayDefinitions));
    // The node needs both the right and bit 16 of the state word, the bit that setGettingStarted
    // sets and clears.
    const bool gettingStarted = m_services.session.HasPrivilege(shell::Privilege::ShowGettingStarted)
        && (m_services.prefs.GetSelectionState() & kGettingStartedBit) != 0;
    refill(kDisplaysCategory, [&](SelectionTree& tree) {
        // The entries keep the order they come in. The right to edit is asked for each kind,
        // because one tree holds several kinds with different rights.
        tree.FillInOrder(entries, [this](std::uint16_t kind) { return CanEditKind(kind, m_services.session); });
        if (gettingStarted)
            tree.InsertAtRoot(
                0, QStringLiteral("Getting Started"), kGettingStartedImage, NodeData(kGettingStartedNode, 10));
    });
}

void CSelectionDlg::LoadTools()
{
    const EntrySources sources { m_services.session, m_services.mappings };
    const SelectionEntries entries = ToolEntries(sources, Describe(m_services.stores, definitions::kDosCommands),
        Describe(m_services.stores, definitions::kTelnetClients),
        Describe(m_services.stores, definitions::kRemoteDesktops));
    refill(kVirtualDesktopCategory, [&](SelectionTree& tree) {
        tree.FillInOrder(entries, [this](std::uint16_t kind) { return CanEditKind(kind, m_services.session); });
    });
    // Runs on each load of the tools, so RefreshTree in the main pane exports the terminal
    // definitions as well.
    m_services.host.ExportTerminalDefinitions();
}

int CSelectionDlg::LoadFavorites()
{
    const SelectionEntries entries = FavouriteEntries(m_services.session, m_services.favourites);
    int count = 0;
    // refill runs the callback before it returns, so the local count may be captured by reference.
    // Without a favourites tree it stays 0.
    refill(kFavoritesCategory, [&](SelectionTree& tree) { count = tree.FillFavourites(entries); });
    return count;
}

} // namespace tw::selection
