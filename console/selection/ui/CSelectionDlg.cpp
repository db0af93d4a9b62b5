// The selection pane itself: its trees and outlook bar, the category
// buttons, the kept folder and expansion, and the single-expand style. The
// loaders, the activation and the help pages are in the SelectionDlg*.cpp
// files beside it.

#include "console/selection/ui/CSelectionDlg.h"

#include "console/access/SessionAccount.h"
#include "console/messages/MessageRegistry.h"
#include "console/selection/ExpansionKeys.h"
#include "console/selection/Favourites.h"
#include "console/selection/GettingStarted.h"
#include "console/selection/SelectionCategories.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/SelectionTree.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/SelectionImages.h"
#include "console/selection/ui/SelectionPaneHost.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CSettingsStore.h"
#include "console/ui/CMyXTOutBarCtrl.h"
#include "console/ui/NumberedResources.h"

#include <QCloseEvent>
#include <QPainter>
#include <QToolBar>

namespace tw::selection {

namespace cselection_dlg {

// Builds a selection pane out of one outlook bar, a tree per category and, in the favourites pane,
// a toolbar above them. createTrees makes all of these once; BuildCategories can run again at any
// time and only decides which of the finished trees get a folder in the bar. The two mode flags
// must be set before the trees are made, since the toolbar and the favourites tree depend on them.
// The settings store keeps the chosen folder, written as it changes, and the expanded paths,
// written by SaveState.
struct TreeRow {
    int category;
    int controlId;
};

// In the order the trees are made.
constexpr TreeRow kTrees[] = { { kAlarmsCategory, 1028 }, { kSessionsCategory, 1029 }, { kDisplaysCategory, 1030 },
    { kFiltersCategory, 1268 }, { kReportsCategory, 1269 }, { kTasksCategory, 1270 }, { kVirtualDesktopCategory, 1271 },
    { kGettingStartedCategory, 1272 }, { kFavoritesCategory, 1273 } };

// The outlook bar's two paint options.
constexpr int kPaintOptions = 5;

// The "Manager" button's picture: a folder with a star, 16 x 16.
QImage ManagerButtonImage()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, so without this fill the parts left unpainted
    // would show garbage instead of being transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(170, 130, 20));
    painter.setBrush(QColor(255, 210, 60));
    // With a one-pixel pen a rectangle of 13 x 9 covers 14 x 10 pixels: here columns 1 to 14 and
    // rows 5 to 14, still inside the image.
    painter.drawRect(1, 5, 13, 9);
    painter.drawRect(1, 3, 5, 2);
    painter.setPen(QColor(200, 40, 40));
    painter.setBrush(QColor(240, 60, 60));
    const QPolygon star { { 11, 0 }, { 12, 3 }, { 15, 3 }, { 13, 5 }, { 14, 8 }, { 11, 6 }, { 8, 8 }, { 9, 5 },
        { 7, 3 }, { 10, 3 } };
    painter.drawPolygon(star);
    return image;
}

} // namespace cselection_dlg

using namespace cselection_dlg;
using shell::Privilege;
using shell::RegisteredMessage;

CSelectionDlg::CSelectionDlg(const SelectionPaneServices& services, QWidget* parent)
    : CBaseJockDialog(IDD, parent, nullptr)
    , m_services(services)
{
    // A pane inside a docking pane: no frame, no size grip, no smallest
    // size, and the busy state goes on while it is shown.
    setWindowFlags(Qt::Widget);
    HideSizeGrip();
    KeepBusyState();
    // The start message carries a record that OnStart receives as a unique_ptr and so owns; the
    // other three messages carry plain numbers.
    m_messages.On<TreeNodeRecord>(RegisteredMessage::Start, &CSelectionDlg::OnStart);
    m_messages.On(RegisteredMessage::Manager, &CSelectionDlg::OnManager);
    m_messages.On(RegisteredMessage::HelpCustom, &CSelectionDlg::OnHelpCustom);
    m_messages.On(RegisteredMessage::Redraw, &CSelectionDlg::OnRedraw);
    Commands().OnCommand(ID_FAVOURITES_MANAGER, this, [this] { m_services.host.RunFavouritesManager(this); });
    // The button is there with the right to use favourites but enabled only with the right to edit
    // them, so a user with the first right alone sees it greyed.
    Commands().OnUpdateCommand(ID_FAVOURITES_MANAGER,
        [this](QAction& action) { action.setEnabled(m_services.session.HasPrivilege(Privilege::EditFavorites)); });
}

CSelectionDlg::~CSelectionDlg() = default;

void CSelectionDlg::createTrees()
{
    // The bar doubles as the mark that everything here has been made. A mode flag changed after
    // the first call therefore adds neither the toolbar nor the favourites tree.
    if (m_outBar != nullptr)
        return;
    if (m_favouritesMode && m_services.session.HasPrivilege(Privilege::UseFavorites)) {
        ui::ToolbarResource standard;
        standard.imageSize = QSize(16, 16);
        standard.images = ManagerButtonImage();
        standard.items = { { ID_FAVOURITES_MANAGER, QStringLiteral("\nManager") } };
        // The toolbar shows the text beside the picture, so the action itself needs a text.
        Commands().Action(ID_FAVOURITES_MANAGER)->setText(QStringLiteral("Manager"));
        CreateCommandBar(standard, IDC_OUTBAR, false);
        GetCommandBar()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        GetCommandBar()->setIconSize(QSize(16, 16));
    }
    m_outBar = new ui::CMyXTOutBarCtrl(m_services.outBar, &m_services.prefs, &m_services.settings, this);
    SetControlId(m_outBar, IDC_OUTBAR);
    m_outBar->SetPaintOption1(kPaintOptions);
    m_outBar->SetPaintOption2(kPaintOptions);
    // Installed before any folder is added, so that a notification sent while the bar is being
    // filled already reaches onOutBarQuery.
    m_outBar->SetOwnerQuery([this](int message, int code, const ui::CMyXTOutBarCtrl::NotifyRecord& record) {
        return onOutBarQuery(message, code, record.text);
    });
    m_outBar->Create(rect(), this, 0);
    const QList<QIcon> images = BuildSelectionImages();
    const bool single = m_services.prefs.GetSingleExpand();
    for (const TreeRow& row : kTrees) {
        // In the main pane Tree(kFavoritesCategory) therefore stays null; the other trees are made
        // in both panes, whether or not they get a folder.
        if (row.category == kFavoritesCategory && !m_favouritesMode)
            continue;
        auto* tree = new CSelectOptionBarTreeCtrl(row.category, m_outBar);
        SetControlId(tree, row.controlId);
        // The tree is a child of the bar and stays hidden until its category is given a folder.
        tree->hide();
        tree->SetImageList(images, kSelectionImageSize);
        tree->SetFrame(&m_services.receivers, m_services.host.FrameReceiver());
        tree->SetFolderClosedImage(44);
        tree->SetFolderOpenImage(46);
        tree->SetPlusFolderClosedImage(80);
        tree->SetPlusFolderOpenImage(82);
        tree->SetAltFolderClosedImage(86);
        tree->SetAltFolderOpenImage(88);
        tree->SetSavedFolderClosedImage(66);
        tree->SetSavedFolderOpenImage(68);
        tree->SetLibraryFolderClosedImage(96);
        tree->SetLibraryFolderOpenImage(98);
        tree->SetOwnFolderClosedImage(92);
        tree->SetOwnFolderOpenImage(94);
        tree->SetSecondFolderClosedImage(44);
        tree->SetSecondFolderOpenImage(46);
        // Getting Started is left out because fillGettingStarted opens all of its sections
        // together, which single-expand would not allow.
        tree->SetSingleExpand(single && row.category != kGettingStartedCategory);
        tree->SetBackgroundBitmap(ui::IDB_BACKGROUND_TILE);
        // The slot is the category number, not the position in kTrees. Slots of categories without
        // a tree stay null, so each loop over m_trees has to test for null.
        m_trees[std::size_t(row.category)] = tree;
    }
    // Lays the new controls out at the pane's present size, without waiting for the next resize
    // event.
    placeBars();
}

CSelectOptionBarTreeCtrl* CSelectionDlg::Tree(int category) const
{
    // The range is tested before the cast, because a negative category would turn into a huge
    // index.
    return category >= 0 && category < kCategoryCount ? m_trees[std::size_t(category)] : nullptr;
}

void CSelectionDlg::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    SetMinTrackWidth(0);
    SetMinTrackHeight(0);
    // The trees must exist before fillGettingStarted, which uses its tree without a null test.
    createTrees();
    if (m_mainPane)
        fillGettingStarted();
    BuildCategories();
}

void CSelectionDlg::fillGettingStarted()
{
    CSelectOptionBarTreeCtrl* tree = Tree(kGettingStartedCategory);
    ui::TreeItemModel& model = tree->Model();
    model.Clear();
    const bool ownAgents = m_services.session.GetAccount().HasOwnAgentDefinitions();
    const auto shown = [&](GettingStartedRow::Condition condition) {
        switch (condition) {
        case GettingStartedRow::DefineAgents:
            return m_services.session.HasPrivilege(Privilege::DefineServers) && ownAgents;
        case GettingStartedRow::PingDisplay:
            return m_services.session.HasPrivilege(Privilege::StartPingDisplay);
        case GettingStartedRow::MachinesDisplay:
            return m_services.session.HasPrivilege(Privilege::StartMachinesDisplay);
        default:
            return true;
        }
    };
    // Later inserts can move rows, so the nodes are held as persistent indexes, which follow such
    // moves.
    std::vector<QPersistentModelIndex> nodes;
    for (const GettingStartedRow& row : GettingStartedRows()) {
        QModelIndex parent;
        // A row names its parent by position in the table: parent 3 reads nodes[3]. A parent must
        // therefore stand before its children there.
        if (row.parent != GettingStartedRow::kRoot)
            parent = nodes[std::size_t(row.parent)];
        const QModelIndex node = shown(row.condition)
            ? model.InsertItemAt(QString::fromUtf8(row.text), ListIndex(row.image),
                NodeData(kGettingStartedNode, row.code), parent, model.rowCount(parent))
            : QModelIndex();
        // A hidden row also adds an entry, an invalid one, so that positions in nodes keep
        // matching positions in the table.
        nodes.emplace_back(node);
    }
    tree->SetDrawEnabled(true);
    // Opens the sections once all rows are in. Siblings name the same parent again, which does no
    // harm, and expand ignores the invalid index of a hidden one.
    for (const GettingStartedRow& row : GettingStartedRows()) {
        if (row.parent != GettingStartedRow::kRoot)
            tree->expand(nodes[std::size_t(row.parent)]);
    }
    tree->ScrollToTop(model.index(0, 0));
}

QString CSelectionDlg::folderKey() const
{
    // The main pane uses "CSelectionDlg::0::Folder" and the favourites pane
    // "CSelectionDlg::1::Folder", so neither overwrites the other's choice.
    return QStringLiteral("CSelectionDlg::%1::Folder").arg(m_favouritesMode ? 1 : 0);
}

qint64 CSelectionDlg::onOutBarQuery(int, int code, const QString& folder)
{
    // Until the first BuildCategories has ended, folder changes are not stored; otherwise filling
    // the bar could replace the kept folder before it has been read.
    if (code == ui::CMyXTOutBarCtrl::OBN_XT_FOLDERCHANGE && m_initialised)
        m_services.settings.SetString(folderKey(), folder);
    return 1;
}

void CSelectionDlg::BuildCategories()
{
    createTrees();
    settings::CPrefs& prefs = m_services.prefs;
    const ShownCategories shown = ChooseCategories(
        m_services.session, prefs.GetSelectionState(), m_favouritesMode, m_mainPane, m_services.simpleUi);
    // When the choice fell back, the preference is brought into line, so the stored state word
    // describes what the pane shows.
    if (shown.fallback)
        prefs.SetSelectionState(kFallbackState);
    // Runs from the last folder down because a removal shifts the folders after it: taking 3 out
    // of 0 to 3 leaves 0, 1 and 2 where they were.
    for (int folder = m_outBar->GetFolderCount() - 1; folder >= 0; --folder)
        m_outBar->RemoveFolderByData(m_outBar->GetFolderData(folder));
    // A tree whose category loses its folder would otherwise stay visible; its nodes are kept, so
    // it needs no refill when the folder returns.
    for (CSelectOptionBarTreeCtrl* tree : m_trees) {
        if (tree != nullptr)
            tree->hide();
    }
    const QString collection = m_favouritesMode ? m_services.favourites.GetCollectionName() : QString();
    for (const int category : shown.categories)
        m_outBar->AddFolderBar(
            CategoryButtonText(category, collection, m_services.simpleUi), Tree(category), std::uint32_t(category));
    // The first folder is the fallback when the kept text matches no button.
    m_outBar->SetSelFolder(0);
    const QString chosen = m_services.settings.GetString(folderKey(), QStringLiteral("Displays"));
    if (!chosen.isEmpty()) {
        for (int folder = 0; folder < m_outBar->GetFolderCount(); ++folder) {
            // Folders are matched by button text, not by category number, so a button whose text
            // has changed since is not found again.
            if (m_outBar->GetFolderText(folder) == chosen) {
                m_outBar->SetSelFolder(folder);
                break;
            }
        }
    }
    m_initialised = true;
}

void CSelectionDlg::SaveState()
{
    // A pane whose trees were never made leaves the keys saved earlier untouched.
    if (m_outBar == nullptr)
        return;
    // Goes through the folders rather than the trees, so a category without a button keeps its
    // earlier saved expansion instead of having it overwritten.
    for (int folder = 0; folder < m_outBar->GetFolderCount(); ++folder) {
        const auto category = int(m_outBar->GetFolderData(folder));
        if (CSelectOptionBarTreeCtrl* tree = Tree(category))
            m_services.settings.SetStringArray(
                ExpansionSettingsKey(category), CollectExpandedPaths(tree->Model(), *tree));
    }
}

void CSelectionDlg::ApplySingleExpand()
{
    const bool single = m_services.prefs.GetSingleExpand();
    for (CSelectOptionBarTreeCtrl* tree : m_trees) {
        if (tree == nullptr || tree->Category() == kGettingStartedCategory)
            continue;
        // Nodes are closed only when the tree goes from multiple to single expansion; a tree
        // already in that mode is left as it is.
        if (single && !tree->IsSingleExpand()) {
            // Only the first expanded top-level node stays open.
            bool first = true;
            for (int row = 0; row < tree->Model().rowCount(); ++row) {
                const QModelIndex node = tree->Model().index(row, 0);
                if (!tree->isExpanded(node))
                    continue;
                // With top-level rows 0, 2 and 5 open, row 0 stays open and rows 2 and 5 are
                // closed. Deeper levels are not visited.
                if (!first)
                    tree->collapse(node);
                first = false;
            }
        }
        tree->SetSingleExpand(single);
        tree->viewport()->update();
    }
}

bool CSelectionDlg::IsSmallIconView() const
{
    return m_outBar != nullptr && m_outBar->IsSmallIconView();
}

void CSelectionDlg::SetSmallIconView(bool small)
{
    // The bar has to exist to take the setting, so this may be called before the dialog is
    // initialised.
    createTrees();
    m_outBar->SetSmallIconView(small);
}

void CSelectionDlg::resizeEvent(QResizeEvent* event)
{
    CBaseJockDialog::resizeEvent(event);
    placeBars();
}

void CSelectionDlg::placeBars()
{
    // A resize event can arrive before the trees are made.
    if (m_outBar == nullptr)
        return;
    // The toolbar keeps to the top; the bar takes the rest.
    QToolBar* bar = GetCommandBar();
    const int top = bar != nullptr ? bar->sizeHint().height() : 0;
    if (bar != nullptr)
        bar->setGeometry(0, 0, width(), top);
    // The height is held at zero or more: a pane 100 high with a toolbar of 24 leaves 76, while
    // one only 10 high gives 0 rather than -14.
    m_outBar->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CSelectionDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

qint64 CSelectionDlg::OnRedraw(qint64, qint64)
{
    // Refills the trees from their sources rather than merely repainting them; both message
    // arguments are ignored.
    RefreshTree();
    return 0;
}

} // namespace tw::selection
