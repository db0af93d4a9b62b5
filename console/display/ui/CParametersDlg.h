#pragma once
// CParametersDlg: the "Parameters" dialog (template 495) that asks for a
// custom display's start values: the agents it runs on, and one tab per page
// of its window fields, each an entry grid behind the CInputFieldGrid
// interface; without window fields the display's start-up help shows in
// their place.
//
// Before it shows, the display's startup script runs locally (CPerlRun,
// "Input Parameters Setup") when it holds a line that is not a comment;
// its output may preset and change fields, set the caption, choose and lock
// the agents and show message boxes, of which an error or a question not
// answered Yes cancels the dialog. "@{{LOCALHOST" anywhere in the script
// selects the agent "Local" (added to the agent definitions and saved when
// missing). A script button's script runs the same way ("PushButton
// Script") and may change the other fields. Password values are masked in
// every trace and log, and never stored.
//
// OK refuses without an enabled agent (directly or through a group) and
// while a page's entries fail their check; otherwise it stores the entered
// values and the ticked options for the display title in the local
// settings ("Params", "Params Options", password values empty), remembers
// the tab ("<title>m_tab") and fills the results. The window geometry is
// kept per display title. Changes the startup script makes to the fields
// stay in the dialog's copy of the display. The agents are chosen in the
// agent selection dialog (CDspSelServers, the button or a double click in
// the list) unless a startup script took them. UI thread only.

#include "console/display/StartParameters.h"

#include "console/customdisplay/CusDspDef.h"
#include "console/settings/CSettingsStore.h"
#include "console/ui/CBaseDialog.h"
#include "console/ui/grid/CGridCellNotice.h"
#include "console/ui/grid/GridServices.h"

#include "console/html/HtmlPageContext.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::access {
class CSessionAccount;
}
namespace tw::connections {
class CAgentDefinitions;
}
namespace tw::grid {
class CDerivedGridWnd;
class CInputFieldGrid;
} // namespace tw::grid
namespace tw::html {
class CHtmlHelpDlg;
}
namespace tw::scripts {
class CScriptContext;
class SecretMask;
} // namespace tw::scripts
namespace tw::settings {
class CPrefs;
}
namespace tw::ui {
class CColorEdit;
}

namespace tw::display {

// What the dialog works with; everything must outlive it.
struct ParametersServices {
    scripts::CScriptContext& scripts;
    // The settings: the window's geometry, and in a local-only handle of
    // them the last tab and the values entered.
    settings::CSettingsStore& settings;
    const settings::CPrefs& prefs;
    connections::CAgentDefinitions& agents;
    // The account tokens and the access profile the scripts may include.
    const access::CSessionAccount& session;
    MessageBoxPresenter& boxes;
    grid::GridServices grid;
    grid::CInputFieldGrid& fields;
    // The pages of the help window; none: help opens as a temporary page.
    std::optional<html::HtmlPageContext> helpPages;
    // Whether a display title has a trending definition; unset: none has.
    std::function<bool(const QString&)> isTrended;
};

class CParametersDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 495;
    static constexpr int IDC_AGENTS_LABEL = 1024;
    static constexpr int IDC_SELECT_AGENTS = 1075;
    static constexpr int IDC_TABS = 1213;
    static constexpr int IDC_AGENTS = 1379;
    static constexpr int IDC_HELP = 1443;
    static constexpr int IDC_HELP_TEXT = 1593;

    // `agents`: the current selection. With `valuesSupplied` the codes and
    // values are the current values; else the stored ones are. `frame` (may
    // be null) is the display's window, whose caption reads "Initializing
    // Parameters..." while the startup script runs. With `autoStart` the
    // dialog confirms itself once it is up.
    CParametersDlg(const ParametersServices& services, QWidget* parentView, QWidget* frame,
        const customdisplay::CCusDspDef& display, const QStringList& agents, int agentMode, bool valuesSupplied,
        const QStringList& codes, const QStringList& values, bool autoStart);
    ~CParametersDlg() override;

    // After IDOK.
    const QStringList& GetSelectedAgents() const { return m_selectedAgents; }
    const QStringList& GetCodes() const { return m_outCodes; }
    const QStringList& GetTitles() const { return m_outTitles; }
    const QStringList& GetValues() const { return m_outValues; }
    StartParameters Result() const { return { m_selectedAgents, m_outCodes, m_outTitles, m_outValues }; }

    const QList<grid::CDerivedGridWnd*>& PageGrids() const { return m_grids; }
    int GetAgentMode() const { return m_agentMode; }

    // OK: checks, stores and fills the results (see the header comment).
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    // CParametersDlgScripts.cpp
    void runStartupScript();
    void showStartupBoxes(const QStringList& output);
    void OnGridButton(std::unique_ptr<grid::GridCellNoticeRecord> record);
    void OnGridField(std::unique_ptr<grid::GridCellNoticeRecord> record);
    void runButtonScript(grid::CDerivedGridWnd& grid, const scripts::CInputField& field);
    void applyButtonOutput(const QStringList& output);
    // The include markers of tokens, agents, groups and (with `profile`)
    // the access profile, replaced in the lines.
    void includeSessionBlocks(QStringList& lines, bool agents, bool profile) const;
    // The password values among the codes and values.
    scripts::SecretMask secretsOf(const QStringList& codes, const QStringList& values) const;
    const scripts::CInputField* fieldOf(const QString& code) const;

    // CParametersDlgAgents.cpp
    void useLocalAgent();
    // The agent selection dialog over the current selection.
    void selectAgents();
    void fillAgentList();
    QString agentToolTip(const QString& name) const;

    // Code, title and value of every page's fields, in page order.
    void enteredValues(bool forScripts, QStringList& codes, QStringList& titles, QStringList& values) const;
    // The codes and values `read` gives of every page, in page order.
    using PageReader = void (grid::CInputFieldGrid::*)(const grid::CDerivedGridWnd&, QStringList&, QStringList&) const;
    void everyPage(PageReader read, QStringList& codes, QStringList& values) const;
    void buildPages();
    void fitOnce();
    void showHelp();
    void OnStart(qint64, qint64);
    QString tabKey() const;

    ParametersServices m_services;
    settings::CSettingsStore m_local;
    QPointer<QWidget> m_parentView;
    QPointer<QWidget> m_frame;
    customdisplay::CCusDspDef m_display;
    std::vector<scripts::CInputField> m_fields;
    int m_agentMode;
    bool m_valuesSupplied;
    bool m_autoStart;
    QStringList m_codes;
    QStringList m_values;
    QStringList m_optionCodes;
    QStringList m_optionValues;
    QStringList m_pageNames;

    bool m_sized = false;
    bool m_gridsBuilt = false;
    bool m_headerOn = true;
    bool m_localHost = false;
    bool m_tabsShown = false;
    bool m_helpShown = false;
    bool m_usableAgent = false;
    bool m_closing = false;

    QStringList m_selectedAgents;
    QStringList m_outCodes;
    QStringList m_outTitles;
    QStringList m_outValues;

    QLabel* m_agentsLabel = nullptr;
    QListWidget* m_agentList = nullptr;
    QPushButton* m_selectAgents = nullptr;
    QTabWidget* m_tabs = nullptr;
    ui::CColorEdit* m_helpText = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    QList<grid::CDerivedGridWnd*> m_grids;
    QPointer<html::CHtmlHelpDlg> m_helpWindow;
};

// Shows the dialog for a display about to start and returns what the user
// confirmed; nothing when the dialog was cancelled (by the user or by the
// startup script), after which a display window closes itself.
// `supplied`: the values to start from (codes, then values) in place of
// those stored for the display.
struct SuppliedValues {
    QStringList codes;
    QStringList values;
};
std::optional<StartParameters> AskStartParameters(const ParametersServices& services, QWidget* parentView,
    QWidget* frame, const customdisplay::CCusDspDef& display, const QStringList& agents, bool autoStart = false,
    const std::optional<SuppliedValues>& supplied = std::nullopt);

} // namespace tw::display
