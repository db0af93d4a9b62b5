/*
 * Carries the main frame's display requests over to the display windows. Requests to open a custom
 * or built-in display go on to m_template, while the alarm, filter and facts calls find the grid
 * view inside the window they are handed and work on that. A window without a grid view is no
 * error: setters then do nothing and getters answer null or an empty optional.
 * SetConsoleDisplayTemplates installs a factory that builds one such object for a frame and gives
 * it both editor contexts before handing it over.
 */
#include "console/shell/displays/DspTemplateWindows.h"

#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/display/CSavedDisplay.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/shell/ui/CMainFrame.h"
#include "console/shell/ui/SecClientApp.h"

namespace tw::shell {

namespace dsp_template_windows {

// The cast is checked at run time, so a window of another kind gives null rather than a wrong
// view. Callers must test the result before using it.
display::CDspGridView* viewOf(QWidget& window)
{
    auto* frame = dynamic_cast<display::CDspFrame*>(&window);
    return frame != nullptr ? &frame->GetGridView() : nullptr;
}

const display::CDspGridView* viewOf(const QWidget& window)
{
    const auto* frame = dynamic_cast<const display::CDspFrame*>(&window);
    return frame != nullptr ? &frame->GetGridView() : nullptr;
}

} // namespace dsp_template_windows

using dsp_template_windows::viewOf;

DspTemplateWindows::DspTemplateWindows(CMainFrame& frame, ConsoleServices& services,
    display::CDspGridView::UserActivity userActivity, std::chrono::milliseconds repaintDelay, QString slotFolder)
    : m_template(frame, services, frame.AlarmProcessor(), std::move(userActivity), repaintDelay, std::move(slotFolder))
{
}

void DspTemplateWindows::SetFilterEditors(const alarms::FilterEditorContext& editors)
{
    // The argument may be a temporary, so a copy is kept in the member and the template gets that
    // copy's address. A later call rebuilds the copy in the same storage, so the address does not
    // change.
    m_filterEditors.emplace(editors);
    m_template.SetFilterEditors(&*m_filterEditors);
}

void DspTemplateWindows::SetAlarmEditors(const alarms::AlarmEditorContext& editors)
{
    m_alarmEditors.emplace(editors);
    m_template.SetAlarmEditors(&*m_alarmEditors);
}

QWidget* DspTemplateWindows::OpenDisplay(
    const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored)
{
    return m_template.OpenCustomDisplay(definition, stored, false);
}

QWidget* DspTemplateWindows::OpenSavedDisplay(const display::CSavedDisplay& saved, const QStringList&)
{
    LogNotPartOfBuild(QStringLiteral("Opening the saved display \"%1\"").arg(saved.GetTitle()));
    return nullptr;
}

QWidget* DspTemplateWindows::OpenBuiltInDisplay(int type)
{
    return m_template.OpenBuiltInDisplay(type);
}

void DspTemplateWindows::SetAlarm(QWidget& display, const display::DisplayAlarm* alarm)
{
    display::CDspGridView* view = viewOf(display);
    if (view == nullptr)
        return;
    // The view takes an alarm by reference and cannot be given null, so a null alarm is turned
    // into ClearAlarm. SetFilter needs no such branch because the view accepts the pointer itself.
    if (alarm != nullptr)
        view->SetAlarm(*alarm);
    else
        view->ClearAlarm();
}

void DspTemplateWindows::SetFilter(QWidget& display, const display::DisplayFilter* filter)
{
    if (display::CDspGridView* view = viewOf(display))
        view->SetFilter(filter);
}

const display::DisplayAlarm* DspTemplateWindows::Alarm(QWidget& display) const
{
    // as_const picks the const overload of viewOf, so this getter reaches the view only through
    // its const interface although the window comes in as non-const.
    const display::CDspGridView* view = viewOf(std::as_const(display));
    return view != nullptr ? view->GetAlarm() : nullptr;
}

const display::DisplayFilter* DspTemplateWindows::Filter(QWidget& display) const
{
    const display::CDspGridView* view = viewOf(std::as_const(display));
    return view != nullptr ? view->GetFilter() : nullptr;
}

std::optional<DisplayFacts> DspTemplateWindows::Facts(QWidget& display) const
{
    const display::CDspGridView* view = viewOf(std::as_const(display));
    if (view == nullptr)
        return std::nullopt;
    DisplayFacts facts;
    facts.custom = view->GetDisplayType() == display::CDspGridView::kCustom;
    // Only a custom display's definition is asked for a window group tag. For a built-in display
    // the field keeps its default value.
    if (facts.custom)
        facts.windowGroupTag = view->GetDefinition().GetWindowGroupTag();
    facts.refreshes = view->IsRefreshing();
    facts.refreshInterval = view->GetRefreshInterval();
    facts.nextRefresh = view->GetScheduledStart();
    return facts;
}

void SetConsoleDisplayTemplates(CSecClientApp& application, ConsoleServices& services)
{
    application.SetDisplayTemplateFactory([&services, &application](CMainFrame& frame) {
        auto displays = std::make_unique<DspTemplateWindows>(frame, services,
            [&application](std::chrono::milliseconds within) { return application.WasActiveWithin(within); });
        // Read inside the factory, so the flag counts as it stands when a frame's displays are
        // made, not when the factory is registered.
        const bool simpleUi = application.GetCommandLine().IsSet(CCommandLine::kSimpleUiFlag);
        displays->SetFilterEditors(services.filterEditorContext(simpleUi));
        displays->SetAlarmEditors(services.alarmEditorContext(simpleUi));
        return displays;
    });
}

} // namespace tw::shell
