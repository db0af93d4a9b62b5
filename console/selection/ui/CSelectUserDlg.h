#pragma once
// CSelectUserDlg (template 621, "<mode name>: Select User"): edits the
// library mappings (mode 0), the agent definitions (1) or the program
// settings (2) of another console user. The list holds every account but
// the logged-on user, sorted with case. "&Edit" (also a double-click, with
// exactly one row selected) checks the mode's privilege again ("Manage
// Other Users' Mappings", "... Servers", "... Settings"; without it "Not
// Allowed" and nothing else), registers the session as the chosen user
// (CAuthUserScope) while the mode's editor runs, registers the logged-on
// user again, reloads that user's own mappings, agents or settings and
// tells the frame. The dialog stays open for the next user. UI thread only.

#include "console/ui/CBaseJockDialog.h"

#include <functional>

class QLabel;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::access {
class CSessionAccount;
}
namespace tw::connections {
class CAgentDefinitions;
class CAuthSvrClient;
} // namespace tw::connections
namespace tw::definitions {
class CDefinitionServices;
class CMappings;
} // namespace tw::definitions
namespace tw::html {
class KorLinkDialogs;
}
namespace tw::settings {
class PrefsStorage;
}
namespace tw::ui {
class CColorListCtrl;
class CMyXTButton;
} // namespace tw::ui

namespace tw::selection {

// All must outlive the dialog.
struct SelectUserServices {
    access::CSessionAccount& session;
    connections::CAuthSvrClient& client;
    definitions::CDefinitionServices& definitions;
    definitions::CMappings& mappings;
    connections::CAgentDefinitions& agents;
    settings::PrefsStorage& prefsStorage;
    // The mappings manager and the agent definitions dialog.
    html::KorLinkDialogs& dialogs;
    MessageBoxPresenter& boxes;
    // The "Settings" sheet at its default page over the parent.
    std::function<void(QWidget* parent)> showSettings;
    // The own data of the mode is in force again: the frame's clock and
    // caption follow.
    std::function<void(int mode)> reloaded;
};

class CSelectUserDlg : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 621;
    enum ControlId : int { IDC_PROMPT = 1377, IDC_LIST = 1072 };
    enum Mode : int { kMappings = 0, kAgents = 1, kSettings = 2 };

    CSelectUserDlg(QWidget* parent, const SelectUserServices& services, int mode);
    ~CSelectUserDlg() override;

    // "Library Mappings", "Agent Definitions" or "Program Settings".
    static QString ModeName(int mode);
    void OnEdit();
    ui::CColorListCtrl* List() const { return m_list; }

protected:
    void OnInitDialog() override;

private:
    void UpdateControls();
    void runEditor();
    void reloadOwnData();

    SelectUserServices m_services;
    int m_mode;
    QLabel* m_prompt;
    ui::CColorListCtrl* m_list;
    ui::CMyXTButton* m_edit;
    ui::CMyXTButton* m_close;
};

} // namespace tw::selection
