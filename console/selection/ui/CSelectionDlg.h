#pragma once
// CSelectionDlg (template 955): one selection pane of the main frame, a
// column of category buttons (the outlook bar, control 137) each opening
// the tree of its category. The main pane holds every definition category
// and the Getting Started page; the favourites pane (SetFavouritesMode)
// holds the current favourites collection and, with the right to use
// favourites, the "Standard" bar whose "Manager" button opens the
// Favourites Manager.
//
// The trees are built with the pane; RefreshTree and the loaders fill them
// from the stores, the mappings and the favourites, keeping the expansion
// the user left, or on a tree's first fill the keys saved at the last close
// (SaveState). The button chosen last is kept under
// "CSelectionDlg::<0 or 1>::Folder". A double-click on a node carries out
// what it stands for (ActivateItem), mostly by posting a message to the main
// frame; the pane never closes itself (Enter, Escape and closing do
// nothing).
//
// Everything in the services must outlive the pane. UI thread only.

#include "console/selection/SelectionActivation.h"
#include "console/ui/CBaseJockDialog.h"

#include <array>
#include <memory>

class QIcon;

namespace tw {
class CProgramFolders;
class HelpService;
class MessageBoxPresenter;
} // namespace tw
namespace tw::access {
class CSessionAccount;
}
namespace tw::definitions {
class CDefinitionList;
class CMappings;
class DefinitionStores;
} // namespace tw::definitions
namespace tw::settings {
class CPrefs;
class CSettingsStore;
class PrefsStorage;
} // namespace tw::settings
namespace tw::shell {
class ReceiverRegistry;
}
namespace tw::ui {
class CMyXTOutBarCtrl;
class OutBarSharedState;
} // namespace tw::ui

namespace tw::selection {

class CSelectOptionBarTreeCtrl;
class Favourites;
class SelectionPaneHost;
class SelectionTree;
struct TreeNodeRecord;

struct SelectionPaneServices {
    access::CSessionAccount& session;
    definitions::CMappings& mappings;
    definitions::DefinitionStores& stores;
    settings::CPrefs& prefs;
    settings::PrefsStorage& prefsStorage;
    settings::CSettingsStore& settings;
    Favourites& favourites;
    shell::ReceiverRegistry& receivers;
    MessageBoxPresenter& boxes;
    HelpService& help;
    CProgramFolders& folders;
    ui::OutBarSharedState& outBar;
    SelectionPaneHost& host;
    // The simple user-interface mode ("-sui").
    bool simpleUi = false;
};

class CSelectionDlg : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 955;
    static constexpr int IDC_OUTBAR = 137;
    static constexpr int ID_FAVOURITES_MANAGER = 34324;
    static constexpr int kGettingStartedBit = 1 << 16;

    CSelectionDlg(const SelectionPaneServices& services, QWidget* parent);
    ~CSelectionDlg() override;

    void SetFavouritesMode(bool favourites) { m_favouritesMode = favourites; }
    void SetMainPane(bool main) { m_mainPane = main; }
    bool IsFavouritesMode() const { return m_favouritesMode; }
    bool IsInitialised() const { return m_initialised; }

    // The category buttons the rights and the state word allow.
    void BuildCategories();
    // Every tree of the pane; the favourites pane answers the number of
    // favourites shown, the main pane 0.
    int RefreshTree();
    // Makes the definition of that title under the top folder `library`
    // (SelectionTree::FindEntry) the current, selected node of the tree of
    // the category of that button text ("Alarms", "Filters"), its folders
    // expanded and the node scrolled into view; false, with the tree left
    // as it was, when the tree has no such node.
    bool SelectItem(const QString& category, const QString& library, const QString& title);
    void LoadAlarms(const definitions::CDefinitionList& list);
    void LoadFilters(const definitions::CDefinitionList& list);
    void LoadReports(const definitions::CDefinitionList& list);
    void LoadSessions(const definitions::CDefinitionList& list);
    void LoadTasks(const definitions::CDefinitionList& list);
    void LoadDisplays();
    void LoadTools();
    int LoadFavorites();
    // The expansion keys of every category shown, for the next start.
    void SaveState();
    // "Single Expand" applied to every tree but Getting Started.
    void ApplySingleExpand();
    bool IsSmallIconView() const;
    void SetSmallIconView(bool small);

    // Carries out a node of the main pane's trees (SelectionActivation.h).
    void ActivateItem(std::uint16_t source, std::uint16_t kind, std::uint16_t index);
    // Opens the first custom display of that title of the mappings, in
    // their order, or says that it is not loaded.
    void OpenDisplayByTitle(const QString& title);
    // The flag; when it is false, "Not Allowed" first.
    bool CheckAllowed(bool allowed);

    ui::CMyXTOutBarCtrl* OutBar() const { return m_outBar; }
    // The tree of a category; null for a category without one.
    CSelectOptionBarTreeCtrl* Tree(int category) const;

    // Enter, Escape and closing leave the pane open.
    void accept() override { }
    void reject() override { }

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createTrees();
    void placeBars();
    void fillGettingStarted();
    QString folderKey() const;
    qint64 onOutBarQuery(int message, int code, const QString& folder);
    // Runs `fill` on the category's tree with its drawing off, between
    // collecting and restoring its expansion.
    void refill(int category, const std::function<void(SelectionTree&)>& fill);
    void loadDefinitions(int category, int image, std::uint32_t mappingBit, const definitions::CDefinitionList& list);
    void OnStart(std::unique_ptr<TreeNodeRecord> record, qint64 category, qint64);
    void startFavourite(int number);
    void run(const Activation& activation);
    void postToFrame(shell::RegisteredMessage message, qint64 wParam, qint64 lParam);
    qint64 OnManager(qint64 source, qint64 kind);
    qint64 OnHelpCustom(qint64 source, qint64 kind);
    qint64 OnRedraw(qint64, qint64);
    void setGettingStarted(bool shown);

    SelectionPaneServices m_services;
    bool m_favouritesMode = false;
    bool m_mainPane = false;
    bool m_initialised = false;
    ui::CMyXTOutBarCtrl* m_outBar = nullptr;
    std::array<CSelectOptionBarTreeCtrl*, 18> m_trees {};
};

} // namespace tw::selection
