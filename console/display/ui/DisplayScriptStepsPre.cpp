// DisplayScriptSteps' pre-processing: the run before a refresh sends its
// requests, and what its output changes, in the order the refresh relies
// on; the chart lines wait for the first repaint with rows.

#include "console/display/ui/DisplayScriptSteps.h"

#include "console/access/SessionAccount.h"
#include "console/agentlinks/AgentConnection.h"
#include "console/core/LogFunctions.h"
#include "console/core/ScriptOutputBlocks.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspPreProcessingOutput.h"
#include "console/display/DspReplyKeywords.h"
#include "console/display/DspScriptBuilder.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/scripts/PerlRun.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/ScriptContext.h"

namespace tw::display {

// Works from two lists: the output as printed, and a working copy from which the steps take their
// lines. What is left in the copy is logged and becomes the info block, so a step that removes its
// lines must stand before both.
void DisplayScriptSteps::RunPreProcessing()
{
    scripts::CPrepareScriptFiles* files = m_view.GetScripts();
    if (files == nullptr)
        return;
    const customdisplay::CCusDspDef& definition = m_view.GetDefinition();
    scripts::CScriptContext& context = m_services.scripts;
    const DspScriptIncludes includes { &m_services.session.GetAccountTokens(), &m_services.agents,
        &m_services.session.GetAccessProfile() };
    const QStringList script = BuildPreProcessingScript(
        context, facts(), m_services.executableDir, definition.UsesConnectedAgentList(), includes);
    scripts::CPerlRun run(context, definition.GetTitle(), QStringLiteral("Pre-processing"), script,
        context.GetTraceScripts(), context.GetTraceOutput());
    run.SetSecretMask(files->GetSecretMask());
    // A run that fails counts as one that printed nothing: the script-sent marks stay, and the
    // info blocks are emptied.
    const QStringList output = run.Run(0) ? run.GetOutput() : QStringList();

    QStringList working = output;
    takeChart(working);
    takeTreeKeywords(working);
    HandleStatusBarText(working, true);
    HandleAddWindowTitle(working, true);
    HandleColumnKeywords(working);
    // Reads the full output, as does the class parsing at the end, so neither depends on what the
    // steps before it took out. The answer is not used here: pre-processing goes on either way.
    HandleMessageBoxes(output);
    const DspScriptVariables variables = TakeScriptVariables(working);
    // Without variables the call is left out, so this run does not touch the block set earlier.
    if (!variables.names.isEmpty())
        files->AddPrefixVarsBlock(variables.names, variables.values);
    // Read before the info block is set, as it decides on which side the block goes.
    const bool suffix = HasReplyKeyword(working, QStringLiteral("@{{ADD_SUFFIX"), true);
    LogScriptOutputLines(definition.GetTitle(), QStringLiteral("Pre-processing"), working);
    // Changed scripts go out with this refresh's requests; a silent run
    // changes nothing the agents hold.
    if (!output.isEmpty()) {
        for (int i = 0; i < m_view.GetConnectionCount(); ++i)
            m_view.GetSendConnection(i)->SetScriptSent(false);
    }
    setInfoBlock(working, suffix);
    ParseCustomClass(output);
}

// Needs the view's script files to exist, which RunPreProcessing has checked. Both blocks are
// emptied first, since the side can change between runs: a suffix block from the last run would
// otherwise remain beside a new prefix block. With no lines left, both stay empty.
void DisplayScriptSteps::setInfoBlock(const QStringList& working, bool suffix)
{
    scripts::CPrepareScriptFiles& files = *m_view.GetScripts();
    files.AddPrefixInfoBlock({});
    files.AddSuffixInfoBlock({});
    if (working.isEmpty())
        return;
    if (suffix)
        files.AddSuffixInfoBlock(working);
    else
        files.AddPrefixInfoBlock(working);
}

void DisplayScriptSteps::takeChart(QStringList& working)
{
    std::optional<QStringList> chart = TakeChartBlock(working);
    // Output without a chart block leaves lines that still wait from an earlier run in place; a
    // new block replaces them.
    if (!chart)
        return;
    m_pendingChart = std::move(*chart);
    // While a wait is already connected, only the lines are exchanged. A second connection would
    // call showPendingChart twice for one insertion.
    if (m_view.Model().rowCount() > 0 || m_chartWait)
        return;
    m_chartWait = QObject::connect(&m_view.Model(), &QAbstractItemModel::rowsInserted, &m_view, [this] {
        if (m_view.Model().rowCount() > 0)
            showPendingChart();
    });
}

void DisplayScriptSteps::showPendingChart()
{
    // Ends the wait after its first use, because the model signals every later insertion too. A
    // later chart block can then start a new one.
    QObject::disconnect(m_chartWait);
    m_chartWait = {};
    if (m_pendingChart.isEmpty())
        return;
    // The chart view takes chart data with the trending charts; until then
    // the pane stays hidden, and the log says what was left.
    const qsizetype count = m_pendingChart.size();
    LogLine(m_view.GetDisplayName(),
        QStringLiteral("The pre-processing output holds %1 chart %2; a display's live chart is not part of this "
                       "build, so its chart pane stays hidden.")
            .arg(count)
            .arg(count == 1 ? QLatin1StringView("line") : QLatin1StringView("lines")),
        kLogErrors, kStatusWarning);
    m_pendingChart.clear();
}

// Runs only while the frame has a tree view. The two keywords are independent: clearing is merely
// logged, while removal takes the pane away and may change the columns.
void DisplayScriptSteps::takeTreeKeywords(QStringList& working)
{
    CDspFrame* frame = m_view.GetFrame();
    if (frame == nullptr || frame->GetTreeView() == nullptr)
        return;
    const bool clear = HasReplyKeyword(working, QStringLiteral("@{{TREE_REMOVE_ALL"), false);
    // Logged once for each object, since a script can print the keyword at every refresh.
    if (clear && !m_treeClearSaid) {
        m_treeClearSaid = true;
        LogLine(m_view.GetDisplayName(),
            QStringLiteral("\"@{{TREE_REMOVE_ALL\" clears nothing: the display's tree is not part of this build."),
            kLogErrors, kStatusWarning);
    }
    if (!HasReplyKeyword(working, QStringLiteral("@{{REMOVE_TREE"), false))
        return;
    frame->RemoveTreePane();
    QStringList titles;
    // The columns are laid out again from the saved settings once the pane is gone. If no titles
    // come back, the present columns stay.
    m_view.GetFormat().LoadColumnLayout(m_services.settings, titles, true);
    if (!titles.isEmpty())
        m_view.ApplyColumnLayout(titles);
}

} // namespace tw::display
