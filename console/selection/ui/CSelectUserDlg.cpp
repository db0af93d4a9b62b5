/*
 * Runs an editor on another user's data by switching the session's user around it and then
 * bringing back the data of the logged-on user. OnInitDialog fills the list of accounts, and
 * OnEdit is the single way from a chosen name to an editor. The mode selects the privilege, the
 * editor and the data to reload. The editors and the reload work on the same shared services, so
 * the order in OnEdit matters: switch, edit, restore, reload, then notify.
 */
#include "console/selection/ui/CSelectUserDlg.h"

#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/agents/AgentDefinitions.h"
#include "console/connections/AuthUserScope.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/links/KorLinkDialogs.h"
#include "console/mappings/Mappings.h"
#include "console/selection/SelectionActivation.h"
#include "console/settings/PrefsStorage.h"
#include "console/ui/BusyState.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QHeaderView>
#include <QLabel>

#include <algorithm>

namespace tw::selection {

namespace cselect_user_dlg {

using shell::Privilege;

// A mode outside the enumeration counts as mappings here and in ModeName, whereas runEditor and
// reloadOwnData do nothing for it.
Privilege ModePrivilege(int mode)
{
    switch (mode) {
    case CSelectUserDlg::kAgents:
        return Privilege::ManageOtherUsersServers;
    case CSelectUserDlg::kSettings:
        return Privilege::ManageOtherUsersSettings;
    default:
        return Privilege::ManageOtherUsersMappings;
    }
}

} // namespace cselect_user_dlg

using namespace cselect_user_dlg;

CSelectUserDlg::CSelectUserDlg(QWidget* parent, const SelectUserServices& services, int mode)
    : CBaseJockDialog(IDD, parent, nullptr)
    , m_services(services)
    , m_mode(mode)
{
    SetTemplateSize(220, 170);
    m_prompt = PlaceControl(new QLabel(this), IDC_PROMPT, { 7, 7, 206, 18 });
    m_prompt->setWordWrap(true);
    m_prompt->setTextFormat(Qt::PlainText);
    m_list = PlaceControl(new ui::CColorListCtrl(this), IDC_LIST, { 7, 28, 206, 114 });
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_edit = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Edit"), this), IDOK, { 7, 149, 50, 14 });
    m_edit->setDefault(true);
    m_close = PlaceControl(new ui::CMyXTButton(QStringLiteral("Close"), this), IDCANCEL, { 61, 149, 50, 14 });
    static const ResizeEntry table[]
        = { { IDC_LIST, 2, 2, 0, 0 }, { IDC_PROMPT, 2, 0, 0, 0 }, { IDOK, 0, 0, 0, 2 }, { IDCANCEL, 0, 0, 0, 2 } };
    SetResizeTable(table, int(std::size(table)));
    // The button carries the IDOK id but leads to OnEdit instead of accept, so a click does not
    // close the dialog.
    connect(m_edit, &QPushButton::clicked, this, &CSelectUserDlg::OnEdit);
    connect(m_close, &QPushButton::clicked, this, &CSelectUserDlg::reject);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CSelectUserDlg::OnEdit);
}

CSelectUserDlg::~CSelectUserDlg() = default;

QString CSelectUserDlg::ModeName(int mode)
{
    switch (mode) {
    case kAgents:
        return QStringLiteral("Agent Definitions");
    case kSettings:
        return QStringLiteral("Program Settings");
    default:
        return QStringLiteral("Library Mappings");
    }
}

void CSelectUserDlg::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    const QString name = ModeName(m_mode);
    setWindowTitle(name + QStringLiteral(": Select User"));
    m_prompt->setText(QStringLiteral("Define the %1 for the selected KOR user account.").arg(name));
    m_edit->SetupButton(ui::IDB_BUTTON_OK);
    m_close->SetupButton(ui::IDB_BUTTON_CANCEL);
    m_list->SetColumns({ { QStringLiteral("Username") } });
    access::CUserAccounts accounts(m_services.definitions);
    QString error;
    QStringList names;
    // When the accounts cannot be loaded, the names stay empty and so does the list, which leaves
    // Edit disabled.
    if (accounts.Load(nullptr, error))
        accounts.GetTitles(names);
    std::sort(names.begin(), names.end());
    // Compares exactly, including case, so only the very name of the session is taken out.
    names.removeAll(m_services.session.GetUserName());
    m_list->SetItemsFromArray(names, 0);
    m_list->AutoSizeColumn(0);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CSelectUserDlg::UpdateControls);
    // The signal only reports later changes, so the first state of Edit is set by hand.
    UpdateControls();
}

void CSelectUserDlg::UpdateControls()
{
    m_edit->setEnabled(ui::ListHasSingleSelection(*m_list));
}

void CSelectUserDlg::OnEdit()
{
    // A double-click does not pass through the button, so its disabled state is no protection and
    // the selection is tested again.
    if (!ui::ListHasSingleSelection(*m_list))
        return;
    const ui::CBusyCursor busy;
    // The command was allowed when it opened the dialog; the profile may
    // have changed since.
    if (!m_services.session.HasPrivilege(ModePrivilege(m_mode))) {
        m_services.boxes.showError(QStringLiteral("Not Allowed"), NotAllowedText());
        return;
    }
    const QString user = m_list->GetSelectedText(0);
    {
        connections::CAuthUserScope scope(m_services.client, m_services.session);
        scope.SwitchTo(user);
        runEditor();
        // Must come before reloadOwnData, which would otherwise load while the chosen user is
        // still registered. The inner block also ends the scope object's life before the reload.
        scope.Restore();
    }
    reloadOwnData();
    // Optional, and called last so that the receiver finds the own data already loaded.
    if (m_services.reloaded)
        m_services.reloaded(m_mode);
}

void CSelectUserDlg::runEditor()
{
    switch (m_mode) {
    case kMappings:
        m_services.dialogs.RunMappings();
        break;
    case kAgents:
        m_services.dialogs.RunAgentDefinitions();
        break;
    case kSettings:
        // Loaded while the chosen user is registered, so that the sheet opens on that user's
        // settings. They take the place of the own ones in the shared storage until reloadOwnData
        // runs.
        m_services.prefsStorage.Load();
        if (m_services.showSettings)
            m_services.showSettings(this);
        break;
    default:
        break;
    }
}

// Counterpart of runEditor for the same mode; OnEdit calls it after each edit, whether or not
// anything was changed in the editor.
void CSelectUserDlg::reloadOwnData()
{
    switch (m_mode) {
    case kMappings:
        m_services.mappings.Load();
        m_services.mappings.ReloadAll();
        break;
    case kAgents: {
        // Cleared first so that none of the other user's agents remain, whatever the load then
        // finds.
        m_services.agents.ClearAll();
        QString error;
        m_services.agents.Load(nullptr, error);
        break;
    }
    case kSettings:
        // The same call as in runEditor, but now with the logged-on user registered again, so it
        // replaces the other user's settings.
        m_services.prefsStorage.Load();
        break;
    default:
        break;
    }
}

} // namespace tw::selection
