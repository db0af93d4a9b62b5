#pragma once
// DspTemplateWindows: the main frame's display template (DisplayTemplate)
// over the display windows' own template, CDspDocTemplate. A custom display
// opens there, once per title, and each built-in display in a window of its
// own. The display windows cannot open a saved display yet: such a request
// writes a "Not available" entry and opens nothing.
//
// Everything passed in must outlive the object and its windows. UI thread
// only.

#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/alarms/ui/FilterEditorContext.h"
#include "console/display/ui/CDspDocTemplate.h"
#include "console/shell/ui/DisplayTemplate.h"

#include <chrono>
#include <optional>

namespace tw {
class ConsoleServices;
}

namespace tw::shell {

class CSecClientApp;

class DspTemplateWindows final : public DisplayTemplate {
public:
    // The console repaints a display a quarter of a second after its last reply.
    static constexpr std::chrono::milliseconds kRepaintDelay { 250 };

    // `slotFolder`: where the display window slots' locks are; empty for the
    // login session's runtime folder.
    DspTemplateWindows(CMainFrame& frame, ConsoleServices& services, display::CDspGridView::UserActivity userActivity,
        std::chrono::milliseconds repaintDelay = kRepaintDelay, QString slotFolder = {});

    QWidget* OpenDisplay(const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored) override;
    QWidget* OpenSavedDisplay(const display::CSavedDisplay& saved, const QStringList& parameters) override;
    QWidget* OpenBuiltInDisplay(int type) override;
    void SetAlarm(QWidget& display, const display::DisplayAlarm* alarm) override;
    void SetFilter(QWidget& display, const display::DisplayFilter* filter) override;
    const display::DisplayAlarm* Alarm(QWidget& display) const override;
    const display::DisplayFilter* Filter(QWidget& display) const override;
    std::optional<DisplayFacts> Facts(QWidget& display) const override;

    // What the displays' filter wizard works with from now on; without it
    // the wizard's command stays disabled.
    void SetFilterEditors(const alarms::FilterEditorContext& editors);
    // The same for the displays' alarm wizard.
    void SetAlarmEditors(const alarms::AlarmEditorContext& editors);

    display::CDspDocTemplate& Template() { return m_template; }

private:
    display::CDspDocTemplate m_template;
    std::optional<alarms::FilterEditorContext> m_filterEditors;
    std::optional<alarms::AlarmEditorContext> m_alarmEditors;
};

// Gives the application's main frames their display windows: a
// DspTemplateWindows over each, on the application's user activity, with
// the filter and alarm editors of the services ("-sui" as given). Both must
// outlive the frames.
void SetConsoleDisplayTemplates(CSecClientApp& application, ConsoleServices& services);

} // namespace tw::shell
