#pragma once
// CDspDocTemplate: the main frame's display template. It opens a built-in
// display (Events, Machines, Agent Connections, Ping) in a new window each
// time, with the format of its type, and a custom display once: an open
// display window of the same definition title is activated instead. Otherwise it takes a display window slot (the
// scripts' $WINDOW_INDEX, unique among the consoles of the login session), makes the document with the display's
// format, the grid view, the frame (the explorer layout when the definition asks for it, else the normal layout with
// its chart pane) and opens it in the main frame's MDI area as a display window; the view then opens the definition and
// the frame shows.
//
// No free slot (all 250 held, or the lock cannot be made): an error box says
// why and no window opens. The frame places itself through the main frame's
// PlaceChildFrame for "RegisteredMessage::OptPosn". With the filter editors
// given, each display's "Filter Wi&zard" (34309, enabled while entries are
// selected) runs the filter wizard on the selected entries and stores the
// filter it makes; with the alarm editors given, its "Alarm &Wizard" (34308)
// does the same for an alarm through the alarm definition wizard.
//
// Everything passed in must outlive the template and its windows. UI thread
// only.

#include "console/display/ui/CDspGridView.h"
#include "console/ui/grid/PlainInputFieldGrid.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace tw {
class ConsoleServices;
}
namespace tw::alarms {
struct AlarmEditorContext;
struct FilterEditorContext;
} // namespace tw::alarms
namespace tw::customdisplay {
class CCusDspDef;
}
namespace tw::shell {
class CAlarmProcessor;
class CMainFrame;
} // namespace tw::shell

namespace tw::display {

class CDspFrame;

class CDspDocTemplate final {
public:
    // `slotFolder`: where the window slots' locks are; empty for the login
    // session's runtime folder.
    CDspDocTemplate(shell::CMainFrame& mainFrame, ConsoleServices& services, shell::CAlarmProcessor& alarms,
        CDspGridView::UserActivity userActivity, std::chrono::milliseconds repaintDelay, QString slotFolder = {});

    // The display of that definition, opened or activated; null when none
    // opened.
    CDspFrame* OpenCustomDisplay(
        const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored, bool playback = false);
    // The open window that shows the custom display of that definition
    // title (never a built-in display); null when none.
    CDspFrame* FindCustomDisplay(const QString& title) const;
    // What the displays' filter wizard works with; null (the start) leaves
    // the command disabled. It must outlive the windows opened after.
    void SetFilterEditors(const alarms::FilterEditorContext* editors) { m_filterEditors = editors; }
    // The same for the alarm wizard.
    void SetAlarmEditors(const alarms::AlarmEditorContext* editors) { m_alarmEditors = editors; }
    // A new display of a built-in type (CDspGridView::DisplayType but
    // kCustom); null when none opened.
    CDspFrame* OpenBuiltInDisplay(int type);
    // The format of a built-in display type over the console's services; null
    // for another type.
    static std::unique_ptr<CDspBaseFormat> MakeBuiltInFormat(int type, ConsoleServices& services);

    // What the views opened from now on make their script steps with; by
    // default DisplayScriptSteps over the console's services.
    using ScriptStepsFactory = std::function<std::unique_ptr<DspScriptSteps>(CDspGridView&)>;
    void SetScriptSteps(ScriptStepsFactory factory) { m_scriptSteps = std::move(factory); }
    // What the views opened from now on ask their start parameters with; by
    // default the start parameters dialog.
    using ParametersDialog = std::function<std::optional<StartParameters>(CDspGridView&, const QStringList& agents)>;
    void SetParametersDialog(ParametersDialog dialog) { m_askParameters = std::move(dialog); }
    // How long the views' connections wait before they connect again after
    // an error.
    void SetReconnectDelays(const ReconnectDelays& delays) { m_reconnect = delays; }

private:
    // The filter and alarm wizards' commands on a display's view.
    void RouteWizards(CDspFrame& frame);
    // "Export List": the export dialog on the grid, always enabled.
    void RouteExport(CDspFrame& frame);
    // The "Parameters" dialog over the view, the display's frame showing
    // "Initializing Parameters..." while the startup script runs; the values
    // the display was opened with are those it starts from.
    std::optional<StartParameters> AskParameters(CDspGridView& view, const QStringList& agents);
    // Takes a window slot and opens the frame over the format; `explorer`
    // without a chart pane. Null, with the reason in a box, when it failed.
    CDspFrame* openFrame(const QString& title, std::unique_ptr<CDspBaseFormat> format, bool explorer);

    shell::CMainFrame& m_mainFrame;
    ConsoleServices& m_services;
    shell::CAlarmProcessor& m_alarms;
    CDspGridView::UserActivity m_userActivity;
    std::chrono::milliseconds m_repaintDelay;
    QString m_slotFolder;
    ScriptStepsFactory m_scriptSteps;
    ParametersDialog m_askParameters;
    ReconnectDelays m_reconnect;
    const alarms::FilterEditorContext* m_filterEditors = nullptr;
    const alarms::AlarmEditorContext* m_alarmEditors = nullptr;
    // The Parameters dialog's entry grids.
    grid::PlainInputFieldGrid m_inputFields;
};

} // namespace tw::display
