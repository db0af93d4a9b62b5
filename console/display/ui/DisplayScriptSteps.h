#pragma once
// DisplayScriptSteps: the console-side scripts of one custom display and
// what the control lines of its scripts' output do to the window
// (DspScriptSteps).
//
// Pre-processing runs as a local Perl run on the UI thread (its wait keeps
// the event loop going); its output, on a working copy: the chart block,
// the tree keywords, the status text, the caption's addition and the column
// keywords, the message boxes (of the whole output), "@{{SET_VAR " pairs
// for the agent scripts' "{{PREFIX_VARS_BLOCK", the "@{{ADD_SUFFIX" choice,
// the log, the script-sent marks of the sending connections (forgotten when
// the run printed anything), the info block (prefix or suffix; none when
// nothing is left) and the integration-class directives.
//
// Post-processing is queued on the console's Perl thread with a context
// number; the object keeps the agent reply until its result comes back
// (RegisteredMessage::DisplayData, lParam 1) or the display goes. A reply
// holding "@{{POST_PROCESSING=NO" is not post-processed.
//
// Texts from agents and scripts are shown as plain text. The object is the
// view's integration-class face (CustomClassView) and leaves the registry
// when it goes. UI thread only; the view owns it and outlives it.

#include "console/definitions/classes/CCustomClassRegistry.h"
#include "console/definitions/classes/CCustomClassRequest.h"
#include "console/display/ui/DspScriptSteps.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace tw {
class ConsoleServices;
class MessageBoxPresenter;
} // namespace tw
namespace tw::access {
class CSessionAccount;
}
namespace tw::alarms {
class CBackgroundProcessingThread;
}
namespace tw::connections {
class CAgentDefinitions;
}
namespace tw::scripts {
class CScriptContext;
}
namespace tw::settings {
class CSettingsStore;
}

namespace tw::display {

class CDspGridView;
struct DspScriptFacts;

// What the steps use of the console; everything must outlive them.
struct DisplayScriptServices {
    scripts::CScriptContext& scripts;
    MessageBoxPresenter& boxes;
    // The tokens and the access profile the scripts may include.
    const access::CSessionAccount& session;
    const connections::CAgentDefinitions& agents;
    alarms::CBackgroundProcessingThread& perlThread;
    // The display's saved column layouts.
    const settings::CSettingsStore& settings;
    definitions::CustomClassServices classes;
    // $EXECUTABLE_DIR, ending in "/".
    QString executableDir;
};

class DisplayScriptSteps : public DspScriptSteps, public definitions::CustomClassView {
public:
    DisplayScriptSteps(CDspGridView& view, DisplayScriptServices services);
    ~DisplayScriptSteps() override;
    DisplayScriptSteps(const DisplayScriptSteps&) = delete;
    DisplayScriptSteps& operator=(const DisplayScriptSteps&) = delete;

    // The console's services as the steps use them; the steps of every view
    // opened over them.
    static DisplayScriptServices ServicesOf(ConsoleServices& services);
    static std::function<std::unique_ptr<DspScriptSteps>(CDspGridView&)> Factory(ConsoleServices& services);

    void RunPreProcessing() override;
    bool QueuePostProcessing(std::unique_ptr<connections::CScriptOutputReply>& reply) override;
    std::optional<DspPostProcessed> TakePostProcessed(std::unique_ptr<shell::MessageRecord> record) override;

    void HandleStatusBarText(QStringList& lines, bool remove) override;
    void HandleAddWindowTitle(QStringList& lines, bool remove) override;
    bool HandleMessageBoxes(const QStringList& lines) override;
    void HandleRefreshKeywords(const QStringList& lines) override;
    void CollectMenuOptLines(const QStringList& lines, QStringList& options) override;
    void HandleMenuOptionReply(const QStringList& options) override;
    void ParseCustomClass(const QStringList& lines) override;
    // The pre-processing output's column keywords.
    void HandleColumnKeywords(const QStringList& lines);

    // CustomClassView
    bool GetSelectedRowFields(QStringList& codes, QStringList& titles, QStringList& values) override;
    quint32 GetReceiverId() const override;

    // Chart lines of the last pre-processing output that wait for the first
    // repaint with rows.
    const QStringList& GetPendingChart() const { return m_pendingChart; }
    // Post-processing runs queued whose results have not come back.
    std::size_t GetQueuedCount() const { return m_queued.size(); }

private:
    DspScriptFacts facts() const;
    // The chart and tree steps of a pre-processing output (DisplayScriptStepsPre.cpp).
    void takeChart(QStringList& working);
    void showPendingChart();
    // Looks for the tree keywords; takes no line out.
    void takeTreeKeywords(QStringList& working);
    void setInfoBlock(const QStringList& working, bool suffix);

    CDspGridView& m_view;
    DisplayScriptServices m_services;
    // The replies whose post-processing runs, by the context number each
    // run carries.
    std::map<quint64, std::unique_ptr<connections::CScriptOutputReply>> m_queued;
    quint64 m_nextContext = 1;
    QStringList m_pendingChart;
    QMetaObject::Connection m_chartWait;
    bool m_menuOptionsSaid = false;
    bool m_treeClearSaid = false;
};

} // namespace tw::display
