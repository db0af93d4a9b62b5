#pragma once
// CAlarmScriptPage (template 486): the alarm wizard's "Client Script" page
// (client mode: one tab "Client", the script the console runs) and its
// "Agent Scripts" page (agent mode: the tabs "AS/400", "Windows NT", "UNIX"
// and "VMS", the scripts that run on agents of those platforms); the wizard
// chooses the mode right after construction. The MVS and Tandem scripts
// have no tab.
//
// Each tab holds a script edit in the script font. A tab whose right the
// session lacks (90 client, 93 AS/400, 91 Windows, 94 UNIX, 92 VMS) shows
// its script disabled, and the toolbar's Open, Insert and Edit are off
// while it shows; Save stays, and its script is written back as loaded.
// The toolbar (288) acts on the tab that shows: Open replaces the script by
// a text file, Insert puts one in at the caret's line, Save writes the
// script to a file, Edit opens it in the user's text editor and takes the
// result back. The agent seals are kept as loaded. UI thread only.

#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/ui/CBaseJockWizardPage.h"

#include <QList>

class QPlainTextEdit;
class QTabWidget;

namespace tw::alarms {

class CAlarmDefinition;

class CAlarmScriptPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 486;
    enum ControlId : int {
        IDC_CLIENT_OR_AS400 = 1040,
        IDC_WINDOWS = 1054,
        IDC_UNIX = 1055,
        IDC_VMS = 1056,
        IDC_TABS = 1213,
    };
    // LoadDefinition's and SaveDefinition's kinds.
    enum Kind : int { kClient = 1, kAgent = 2 };

    // `context` must outlive the page.
    CAlarmScriptPage(QWidget* parent, const AlarmEditorContext& context);

    void SetClientMode() { m_kind = kClient; }
    void SetAgentMode() { m_kind = kAgent; }

    bool Validate() override { return true; }

    void LoadDefinition(const CAlarmDefinition& alarm, int kind);
    void SaveDefinition(CAlarmDefinition& alarm, int kind) const;

    QTabWidget* Tabs() const { return m_tabs; }
    // The edit of the tab that shows; null before the page opens.
    QPlainTextEdit* CurrentEdit() const;
    // Whether the session may change the script of the tab that shows.
    bool CurrentEditable() const;

protected:
    void OnInitDialog() override;

private:
    struct Tab {
        int platform; // an AgentPlatform; -1 for the client script
        QPlainTextEdit* edit;
    };
    void AddTab(int platform, std::uint32_t typeBit, int id, shell::Privilege right);
    void ConnectCommands();

    const AlarmEditorContext& m_context;
    int m_kind = kClient;
    QTabWidget* m_tabs;
    QList<Tab> m_edits;
    // The agent scripts' seals as loaded, by platform.
    std::array<QString, 6> m_seals;
};

} // namespace tw::alarms
