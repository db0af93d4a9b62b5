// CParametersDlg's two local scripts: the display's startup script before
// the dialog shows, and the script of a script button when it is pressed,
// with what their output asks of the dialog.

#include "console/display/ui/CParametersDlg.h"

#include "console/access/SessionAccount.h"
#include "console/agents/AgentDefinitions.h"
#include "console/customdisplay/ParametersScripts.h"
#include "console/customdisplay/ScriptMessageBoxes.h"
#include "console/scripts/InputFieldTypes.h"
#include "console/scripts/PerlRun.h"
#include "console/scripts/ScriptContext.h"
#include "console/scripts/SecretMask.h"
#include "console/settings/CPrefs.h"
#include "console/ui/grid/CDerivedGridWnd.h"
#include "console/ui/grid/CInputFieldGrid.h"

#include "console/core/LogFunctions.h"

#include <QListWidget>
#include <QPushButton>

namespace tw::display {

// The two callers ask for different sets: the startup script gets the access profile but not the
// agents, a button script the agents but not the profile. Tokens and groups go into both.
void CParametersDlg::includeSessionBlocks(QStringList& lines, bool agents, bool profile) const
{
    m_services.session.GetAccountTokens().WritePerlTokens(lines);
    if (agents)
        m_services.agents.WritePerlAgents(lines);
    m_services.agents.WritePerlGroups(lines);
    if (profile)
        m_services.session.GetAccessProfile().WritePerlProfile(lines);
}

// Gathers what must not be readable in traces and logs: for each password field its current value,
// its default and the value listed under its code. The caller passes the lists its script was
// built from, so the mask covers the same values the script holds.
scripts::SecretMask CParametersDlg::secretsOf(const QStringList& codes, const QStringList& values) const
{
    scripts::SecretMask secrets;
    for (const scripts::CInputField& field : m_fields) {
        if (!scripts::CInputFieldTypes::IsPassword(field.GetType()))
            continue;
        secrets.Add(field.GetValue());
        secrets.Add(field.GetDefaultValue());
        // The two lists are read as pairs and the walk ends at the shorter one: with three codes
        // and two values, the third code adds nothing. It does not stop at a match, so a code
        // listed twice has both its values masked.
        for (qsizetype i = 0; i < codes.size() && i < values.size(); ++i)
            if (codes[i] == field.GetCode())
                secrets.Add(values[i]);
    }
    return secrets;
}

// Builds the script from the dialog's present state, runs it, then applies the outcome to the
// dialog piece by piece. What the outcome leaves unset keeps its state, and a display without
// startup code changes nothing at all.
void CParametersDlg::runStartupScript()
{
    if (!m_display.HasStartupScriptCode())
        return;
    const QString& title = m_display.GetTitle();
    QStringList lines = customdisplay::BuildStartupScript(
        m_services.scripts, { title, m_selectedAgents, m_codes, m_values, m_fields, m_display.GetStartupScript() });
    includeSessionBlocks(lines, false, true);

    // The frame is optional. Its title is kept here because it is replaced while the script runs
    // and put back straight after, before the output is applied.
    const QString frameTitle = m_frame ? m_frame->windowTitle() : QString();
    if (m_frame)
        m_frame->setWindowTitle(QStringLiteral("Initializing Parameters..."));
    scripts::CPerlRun run(m_services.scripts, title, QStringLiteral("Input Parameters Setup"), lines,
        m_services.scripts.GetTraceScripts(), m_services.scripts.GetTraceOutput());
    // Set before the run starts, because the run is given the trace settings and handles the
    // script and its output itself.
    run.SetSecretMask(secretsOf(m_codes, m_values));
    run.Run(0);
    if (m_frame)
        m_frame->setWindowTitle(frameTitle);

    const QStringList& output = run.GetOutput();
    const customdisplay::StartupOutcome outcome
        = customdisplay::ApplyStartupOutput(output, title, m_localHost, m_fields, m_codes, m_values);
    if (outcome.caption)
        setWindowTitle(*outcome.caption);
    if (outcome.headerOff)
        m_headerOn = false;
    // An agent list that is present but empty is applied too: the selection is then cleared.
    // Refilling also works out again whether a usable agent is selected, so the selection must not
    // be replaced without it.
    if (outcome.agents) {
        m_selectedAgents = *outcome.agents;
        fillAgentList();
    }
    // Both controls go together: the list shows the selection and the button changes it.
    if (outcome.lockAgents) {
        m_agentList->setEnabled(false);
        m_selectAgents->setEnabled(false);
    }
    if (outcome.okOff)
        m_ok->setEnabled(false);
    // Comes last, so that the caption, the agents and the OK button already have their new state
    // when a box is shown, and a refusal can still end the dialog.
    showStartupBoxes(output);
}

void CParametersDlg::showStartupBoxes(const QStringList& output)
{
    if (customdisplay::ShowScriptMessageBoxes(m_services.boxes, output))
        return;
    // Ends the dialog as cancelled once it runs.
    m_closing = true;
    // Queued, since the startup script runs before the dialog shows: the call waits for the event
    // loop and so reaches the dialog when it is running, not before.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Takes ownership of the notice record, which is freed on return. All the pages are handed on with
// it, not just the one that changed.
void CParametersDlg::OnGridField(std::unique_ptr<grid::GridCellNoticeRecord> record)
{
    m_services.fields.OnFieldChanged(m_grids, record->notice);
}

// The field services see every button press first; a script runs after that only if the cell leads
// to a field that has one.
void CParametersDlg::OnGridButton(std::unique_ptr<grid::GridCellNoticeRecord> record)
{
    const grid::CGridCellNotice& notice = record->notice;
    m_services.fields.OnButtonCell(m_grids, notice);
    // The grid id is the index into the pages: with three pages, 0 to 2 go on, while -1 and 3 end
    // here, after the field services have had the notice.
    if (notice.gridId < 0 || notice.gridId >= m_grids.size())
        return;
    grid::CDerivedGridWnd& grid = *m_grids[notice.gridId];
    const QString code = m_services.fields.ScriptCellCode(grid, int(notice.row), int(notice.column));
    // An empty code means the cell has no script field, so no field is looked up for it.
    const scripts::CInputField* field = code.isEmpty() ? nullptr : fieldOf(code);
    if (field == nullptr || field->GetScript().isEmpty())
        return;
    runButtonScript(grid, *field);
}

// Reads the current values from the pages, runs the script over them, logs what the preferences
// ask for and gives the output to applyButtonOutput.
void CParametersDlg::runButtonScript(grid::CDerivedGridWnd& grid, const scripts::CInputField& field)
{
    const QString& title = m_display.GetTitle();
    QStringList codes;
    QStringList values;
    // Read from every page and not from the stored m_values, so the script sees what the grids
    // hold at the time of the press.
    everyPage(&grid::CInputFieldGrid::GetPageValues, codes, values);
    QStringList lines = customdisplay::BuildButtonScript(m_services.scripts, title, codes, values, field.GetScript());
    includeSessionBlocks(lines, true, false);
    // Made from the values just read, so a password typed since the dialog opened is masked too.
    // The run and the log entries below share this mask.
    const scripts::SecretMask secrets = secretsOf(codes, values);
    scripts::CPerlRun run(m_services.scripts, title, QStringLiteral("PushButton Script"), lines,
        m_services.scripts.GetTraceScripts(), m_services.scripts.GetTraceOutput());
    run.SetSecretMask(secrets);
    run.Run(0);
    grid.MoveToNextCell();

    // Script and output are logged only under their own preferences, while errors further down are
    // logged whatever these say. Each passes through the mask first.
    if (m_services.prefs.GetLogTxMessages())
        LogScriptSent(title, QStringLiteral("PushButton - Script"), secrets.Apply(lines));
    if (m_services.prefs.GetLogRxMessages())
        LogScriptReceived(title, QStringLiteral("PushButton - Output"), secrets.Apply(run.GetOutput()));
    if (!run.GetErrors().isEmpty())
        LogError(QStringLiteral("\"%1\" - PushButton - Errors").arg(title), secrets.Apply(run.GetErrors()));
    // Takes the run's output and not the masked copy made for the log, which would write masked
    // text into the fields.
    applyButtonOutput(run.GetOutput());
}

// Works in two passes. Enabling and choices take effect line by line; values and options are
// gathered and set after the loop. A value line printed before the choice line of the same field
// is therefore still set after the choices.
void CParametersDlg::applyButtonOutput(const QStringList& output)
{
    QStringList valueCodes;
    QStringList values;
    QStringList optionCodes;
    QStringList optionValues;
    for (const QString& line : output) {
        const std::optional<customdisplay::FieldDirective> directive = customdisplay::ReadFieldDirective(line, false);
        if (!directive)
            continue;
        switch (directive->operation.unicode()) {
        // Both marks share one call: "~" passes true and "!" passes false.
        case '!':
        case '~':
            m_services.fields.EnableField(directive->code, m_grids, directive->operation == u'~');
            break;
        case '+':
        case '@':
            // A backslash separates the choices within the one output line, so "red\green" becomes
            // two lines, "red" and "green". The last argument tells "+" (true) from "@" (false).
            for (grid::CDerivedGridWnd* page : m_grids)
                m_services.fields.SetChoices(*page, directive->code, QString(directive->value).replace(u'\\', u'\n'),
                    directive->operation == u'+');
            break;
        case ':':
            valueCodes << directive->code;
            values << directive->value;
            break;
        case '?':
            optionCodes << directive->code;
            optionValues << directive->value;
            break;
        default:
            break;
        }
    }
    // Each page is given the full lists, as the directives name a field by its code and not by its
    // page.
    for (grid::CDerivedGridWnd* page : m_grids) {
        if (!valueCodes.isEmpty())
            m_services.fields.SetValues(*page, valueCodes, values);
        if (!optionCodes.isEmpty())
            m_services.fields.SetOptions(*page, optionCodes, optionValues);
    }
    // Once, after every page has its new values. Output that only enables fields or sets choices
    // does not come here.
    if (!valueCodes.isEmpty() || !optionCodes.isEmpty())
        m_services.fields.UpdateAll(m_grids);
}

} // namespace tw::display
