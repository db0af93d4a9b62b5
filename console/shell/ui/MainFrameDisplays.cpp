// The main frame's part in opening display windows and working on the
// active one: the registered messages that ask for a display (built-in,
// saved or custom), apply an alarm or a filter, tell the displays of a
// change of settings; the display template's three openers; the start of
// a display beside the active one (StartDisplayHost).

#include "console/shell/ui/CMainFrame.h"

#include "console/access/DefinitionAccess.h"
#include "console/alarms/AlarmDefinitionList.h"
#include "console/alarms/FilterDefinitionList.h"
#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/customdisplay/CusDspList.h"
#include "console/mappings/Mapping.h"
#include "console/messages/MessageRegistry.h"
#include "console/selection/SelectionActivation.h"
#include "console/shell/DefinitionLocator.h"
#include "console/shell/StartDisplayLayout.h"
#include "console/shell/WindowTiling.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QMdiSubWindow>
#include <QStyle>

namespace tw::shell {

void CMainFrame::connectDisplayMessages()
{
    // CreateDisplay carries an object as well as its two numbers. The handler takes it as a
    // unique_ptr that it tests for null, as only the kCreateFromRecord mode uses it.
    m_messages.OnMaybe<SavedDisplayRecord>(RegisteredMessage::CreateDisplay, &CMainFrame::OnCreateDisplay);
    m_messages.On(RegisteredMessage::CreateCustom, &CMainFrame::OnCreateCustom);
    m_messages.On(RegisteredMessage::ApplyAlarm, &CMainFrame::OnApplyAlarm);
    m_messages.On(RegisteredMessage::ApplyFilter, &CMainFrame::OnApplyFilter);
    m_messages.On(RegisteredMessage::ChangeCfg, &CMainFrame::OnChangeCfg);
    m_messages.On(RegisteredMessage::DspFrameChange, &CMainFrame::OnDspFrameChange);
}

// The frame owns the template from here on. Until one is set, the three openers below return null
// and an alarm or filter cannot be applied.
void CMainFrame::SetDisplayTemplate(std::unique_ptr<DisplayTemplate> displays)
{
    m_displayTemplate = std::move(displays);
}

// Each call without a template writes a log entry. Code that can do without one, such as
// StartDisplay when it looks at the source window, tests m_displayTemplate directly and so logs
// nothing.
DisplayTemplate* CMainFrame::displayTemplate() const
{
    if (m_displayTemplate == nullptr)
        LogNotPartOfBuild(QStringLiteral("Display windows"), PartNumber::Plural);
    return m_displayTemplate.get();
}

// Takes the display twice: `definition` is the copy made ready to run, `stored` the one as it was
// loaded, before its custom code is expanded. OnCreateCustom shows how the two are made.
QWidget* CMainFrame::OpenDisplay(const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored)
{
    DisplayTemplate* displays = displayTemplate();
    return displays != nullptr ? displays->OpenDisplay(definition, stored) : nullptr;
}

QWidget* CMainFrame::OpenSavedDisplay(const display::CSavedDisplay& saved, const QStringList& parameters)
{
    DisplayTemplate* displays = displayTemplate();
    return displays != nullptr ? displays->OpenSavedDisplay(saved, parameters) : nullptr;
}

QWidget* CMainFrame::OpenBuiltInDisplay(int type)
{
    DisplayTemplate* displays = displayTemplate();
    return displays != nullptr ? displays->OpenBuiltInDisplay(type) : nullptr;
}

// The list of open windows is keyed by the widget inside the MDI child, not by the child itself.
// The result is null when no child is active, when the child's widget is not in the list, or when
// it is a window of another kind.
QWidget* CMainFrame::activeDisplay() const
{
    const QMdiSubWindow* child = m_wndMDIClient->activeSubWindow();
    if (child == nullptr)
        return nullptr;
    const OpenWindow* open = m_windows.Find(child->widget());
    return open != nullptr && open->kind == WindowKind::Display ? open->window.data() : nullptr;
}

// True means that the request has been dealt with by a log entry, so the caller should stop there
// without a message of its own.
bool CMainFrame::refuseFavourite(const DefinitionLocator& locator) const
{
    if (!locator.IsFavourite())
        return false;
    LogNotPartOfBuild(QStringLiteral("The favourites cache"));
    return true;
}

// The mapping number comes out of a packed message parameter, so it is checked before GetAt: with
// three mappings, 0 to 2 give stores, while -1 and 3 give null. The stores stay with their owner;
// the caller only borrows the pointer.
definitions::DefinitionStores* CMainFrame::storesOf(const DefinitionLocator& locator) const
{
    if (locator.IsOwn())
        return &m_services.definitionStores();
    definitions::CMappings& mappings = m_services.mappings();
    const int mapping = locator.Mapping();
    return mapping >= 0 && mapping < mappings.GetCount() ? &mappings.GetAt(mapping).Stores() : nullptr;
}

// The mode decides what `value` means: a built-in type number, a packed locator, or nothing when
// the record itself holds the display. An unknown mode is ignored, and the result is 0 in every
// case.
qint64 CMainFrame::OnCreateDisplay(std::unique_ptr<SavedDisplayRecord> record, qint64 mode, qint64 value)
{
    const ui::CBusyCursor busy;
    switch (mode) {
    case kCreateBuiltIn:
        // Two of the built-in numbers are not passed to the template: one opens a manager and the
        // other runs the agents command, so both work without a display template.
        if (value == kCustomDisplaysManager)
            OnManager(0, kCustomDisplaysManagerNumber);
        else if (value == kAgentsDialog)
            m_router.Execute(ID_AGENTS);
        else
            OpenBuiltInDisplay(int(value));
        break;
    case kCreateSaved:
        // The saved displays' list is not built: there is nothing to find a
        // saved display in.
        if (!refuseFavourite(DefinitionLocator::FromParam(value)))
            LogNotPartOfBuild(QStringLiteral("Saved displays"), PartNumber::Plural);
        break;
    case kCreateFromRecord:
        // The record belongs to this handler and is destroyed when it returns. A display opened
        // this way gets no parameters.
        if (record != nullptr)
            OpenSavedDisplay(record->saved, {});
        break;
    default:
        break;
    }
    return 0;
}

// Runs from the cheap tests to the costly work: find the entry, check the privilege, load the
// definition, check its own access, and only then expand and open it. A refusal shows a box, while
// an entry that is not found ends the request silently.
qint64 CMainFrame::OnCreateCustom(qint64, qint64 lParam)
{
    const ui::CBusyCursor busy;
    const DefinitionLocator locator = DefinitionLocator::FromParam(lParam);
    const auto* found = entryAt<customdisplay::CCusDspList>(locator, definitions::kCustomDisplayDefinitions);
    if (found == nullptr)
        return 0;
    // Checked here, where the display opens: a console link asks for it as
    // the selection pane does, but without the pane's check.
    if (!m_services.sessionAccount().HasPrivilege(Privilege::StartCustomDisplays)) {
        m_services.messageboxes().showError(QStringLiteral("Not Allowed"), selection::NotAllowedText());
        return 0;
    }
    // A copy, because loading and setting the origin change the definition, and the entry in the
    // list must stay as it is.
    customdisplay::CCusDspDef stored(*found);
    stored.LoadFull();
    // The pane lists only the displays the user may run; a link names one
    // by its title alone.
    if (!access::CDefinitionAccess(stored.GetAccess(), m_services.sessionAccount()).CanExecute()) {
        m_services.messageboxes().showError(QStringLiteral("Not Allowed"), selection::NotAllowedText());
        return 0;
    }
    // The origin is set before the second copy is made, so that `stored` and `prepared` both carry
    // it.
    if (locator.IsOwn()) {
        stored.SetOrigin(QStringLiteral("Own"));
    } else {
        const definitions::CMapping& mapping = m_services.mappings().GetAt(locator.Mapping());
        stored.SetOrigin(mapping.IsLibraryMapping() ? QStringLiteral("Library: ") + mapping.GetLibraryName()
                                                    : QStringLiteral("User: ") + mapping.GetUserName());
    }
    // Only this copy has its custom code expanded; `stored` keeps the text with its includes
    // unexpanded.
    customdisplay::CCusDspDef prepared(stored);
    prepareCustomDisplay(prepared, locator.SourceNumber());
    OpenDisplay(prepared, stored);
    return 0;
}

// The order matters: the code must be loaded before it can be expanded, and the check comes last
// so that it sees the expanded code. `source` is the number of the place the definition came from,
// and both the includes and the check use it.
void CMainFrame::prepareCustomDisplay(customdisplay::CCusDspDef& display, int source)
{
    display.LoadFull();
    display.ExpandCustomCode(includeResolver(source));
    m_services.customDisplays().CheckDisplay(display, source);
}

// A result that is not null promises two things the callers rely on without testing again:
// m_displayTemplate is set, and the window is in m_windows, so Find on it gives an entry. A
// missing display window is told to the user, a missing template only to the log.
QWidget* CMainFrame::displayToApply(const QString& title, const QString& what)
{
    QWidget* display = activeDisplay();
    if (display == nullptr) {
        m_services.messageboxes().showError(
            title, QStringLiteral("Cannot apply %1 -\n \nNo current display window.").arg(what));
        return nullptr;
    }
    return displayTemplate() != nullptr ? display : nullptr;
}

// The source is set on a local copy that is returned by value, so resolvers for different sources
// can be in use side by side.
scripts::CIncludeResolver CMainFrame::includeResolver(int source) const
{
    scripts::CIncludeResolver resolver = m_services.includeResolver();
    resolver.SetSource(source);
    return resolver;
}

qint64 CMainFrame::OnApplyAlarm(qint64 remove, qint64 lParam)
{
    const ui::CBusyCursor busy;
    QWidget* display = displayToApply(QStringLiteral("Apply Alarm"), QStringLiteral("alarm"));
    if (display == nullptr)
        return 0;
    // Removal needs no definition, so lParam is not read: a null alarm takes the present one off.
    if (remove == 1) {
        m_displayTemplate->SetAlarm(*display, nullptr);
        return 0;
    }
    const DefinitionLocator locator = DefinitionLocator::FromParam(lParam);
    const auto* stored = entryAt<alarms::CAlarmDefinitionList>(locator, definitions::kAlarmDefinitions);
    if (stored == nullptr)
        return 0;
    // CheckIncludes works on this copy and not on the list's entry. It runs only once the alarm
    // has passed the check against the display's definition.
    alarms::CAlarmDefinition alarm(*stored);
    if (!alarm.CheckDisplay(&m_services.messageboxes(), m_windows.Find(display)->definition))
        return 0;
    alarm.CheckIncludes(includeResolver(locator.SourceNumber()));
    m_displayTemplate->SetAlarm(*display, &alarm);
    return 0;
}

// Follows the path of OnApplyAlarm, but without an include step, so the filter can stay const and
// needs no source number.
qint64 CMainFrame::OnApplyFilter(qint64 remove, qint64 lParam)
{
    const ui::CBusyCursor busy;
    QWidget* display = displayToApply(QStringLiteral("Apply Filter"), QStringLiteral("filter"));
    if (display == nullptr)
        return 0;
    if (remove == 1) {
        m_displayTemplate->SetFilter(*display, nullptr);
        return 0;
    }
    const auto* stored
        = entryAt<alarms::CFilterDefinitionList>(DefinitionLocator::FromParam(lParam), definitions::kFilterDefinitions);
    if (stored == nullptr)
        return 0;
    const alarms::CFilterDefinition filter(*stored);
    if (filter.CheckDisplay(&m_services.messageboxes(), m_windows.Find(display)->definition))
        m_displayTemplate->SetFilter(*display, &filter);
    return 0;
}

// Passes the message on to the open displays, with 1 for the active one and 0 for the others. When
// a manager or other window is active, `active` is null and a live display gets 0.
qint64 CMainFrame::OnChangeCfg(qint64, qint64)
{
    const QWidget* active = activeDisplay();
    const QEvent::Type changeCfg = MessageRegistry::type(RegisteredMessage::ChangeCfg);
    for (const OpenWindow& display : m_windows.Windows(WindowKind::Display))
        m_services.receivers().post(display.receiverId, changeCfg, display.window == active ? 1 : 0, 0);
    return 0;
}

qint64 CMainFrame::OnDspFrameChange(qint64, qint64)
{
    // Only the display cycler keeps a list of the display windows, and this
    // build has none.
    return 0;
}

// Works in three stages: describe the new display as a saved one, copying what the request asks
// for from the active window; open it; then arrange the windows. Without a template nothing opens
// and the arranging is skipped.
void CMainFrame::StartDisplay(
    const customdisplay::CCusDspDef& definition, int location, const StartDisplayRequest& request)
{
    const ui::CBusyCursor busy;
    // Taken before anything else, because the minimising and opening below can change which child
    // is active.
    QMdiSubWindow* sourceChild = m_wndMDIClient->activeSubWindow();
    QWidget* source = sourceChild != nullptr ? sourceChild->widget() : nullptr;

    customdisplay::CCusDspDef prepared(definition);
    prepareCustomDisplay(prepared, location);
    display::CSavedDisplay saved;
    // Each value is set together with its option. A part that is not copied from the source
    // further down gets neither.
    saved.SetCustomDisplay(prepared);
    saved.SetOption(display::CSavedDisplay::CustomDisplay, true);
    saved.SetDisplayType(kCustomDisplayType);
    saved.SetOption(display::CSavedDisplay::DisplayType, true);
    saved.SetAgentsText(request.agents);
    saved.SetOption(display::CSavedDisplay::Agents, true);

    QString groupTag;
    // Without facts, as when the active window is no display, nothing is copied and the group tag
    // stays empty, but the new display still opens.
    const std::optional<DisplayFacts> facts
        = source != nullptr && m_displayTemplate != nullptr ? m_displayTemplate->Facts(*source) : std::nullopt;
    if (facts) {
        groupTag = facts->windowGroupTag;
        if (request.copyAlarm != 0) {
            if (const display::DisplayAlarm* alarm = m_displayTemplate->Alarm(*source)) {
                saved.SetAlarm(*alarm);
                saved.SetOption(display::CSavedDisplay::Alarm, true);
            }
        }
        if (request.copyFilter != 0) {
            if (const display::DisplayFilter* filter = m_displayTemplate->Filter(*source)) {
                saved.SetFilter(*filter);
                saved.SetOption(display::CSavedDisplay::Filter, true);
            }
        }
        // The interval is copied only from a display that refreshes, and the start only when a
        // next refresh is known, so the new display can start in step with its source.
        if (request.copyInterval != 0 && facts->refreshes) {
            saved.SetRefreshInterval(facts->refreshInterval);
            saved.SetOption(display::CSavedDisplay::RefreshInterval, true);
            if (facts->nextRefresh != 0) {
                saved.SetRefreshStart(facts->nextRefresh);
                saved.SetOption(display::CSavedDisplay::RefreshStart, true);
            }
        }
    }

    // Tiling wins when both are asked for, since it is tested first after the opening.
    const bool arranged = request.tiled != 0 || request.twoPane != 0;
    // TileChildren skips minimised children, so minimising the others here leaves just the source
    // and the new display to share the area.
    if (request.tiled != 0 && sourceChild != nullptr) {
        for (QMdiSubWindow* child : m_wndMDIClient->subWindowList()) {
            if (child != sourceChild && child->isVisible())
                child->showMinimized();
        }
        sourceChild->showNormal();
    }
    if (arranged) {
        saved.SetWindowState(0);
        saved.SetOption(display::CSavedDisplay::WindowState, true);
    }
    // The request's panes are measured against the window active when it came.
    const QRect sourceRect = sourceChild != nullptr ? sourceChild->geometry() : QRect();
    QWidget* opened = OpenSavedDisplay(saved, request.parameters);
    // Arranging needs a source window to place the new one against; without it the display stays
    // where it was opened.
    if (opened == nullptr || sourceChild == nullptr)
        return;
    if (request.tiled != 0) {
        m_wndMDIClient->setActiveSubWindow(sourceChild);
        TileChildren(request.vertical != 0 ? TileDirection::Vertical : TileDirection::Horizontal);
    } else if (request.twoPane != 0) {
        placeInTwoPanes(sourceChild, sourceRect, groupTag, { request.leftWidth, request.rightWidth });
        m_wndMDIClient->setActiveSubWindow(sourceChild);
    }
    // The steps above make the source active, so the new display is activated last to end up in
    // front.
    if (auto* child = qobject_cast<QMdiSubWindow*>(opened->parentWidget()))
        m_wndMDIClient->setActiveSubWindow(child);
}

// The source and the custom displays of its window group go to the left pane, and the other
// children, usually with the new display among them, to the right. Children that are hidden,
// minimised or without a maximise button keep their place.
void CMainFrame::placeInTwoPanes(
    QMdiSubWindow* source, const QRect& sourceRect, const QString& groupTag, const PaneWidths& requested)
{
    const int edge = childEdge();
    const QSize edges(edge, edge);
    const QRect client = m_wndMDIClient->viewport()->rect();
    const TwoPanes panes = TwoPaneLayout(client.size(), edges, CorrectPaneWidths(requested, client, sourceRect, edges));
    for (QMdiSubWindow* child : m_wndMDIClient->subWindowList()) {
        if (!child->isVisible() || child->isMinimized() || !(child->windowFlags() & Qt::WindowMaximizeButtonHint))
            continue;
        bool left = child == source;
        // An empty tag must not count as a group: otherwise a source without a tag would draw all
        // untagged custom displays into the left pane.
        if (!left && !groupTag.isEmpty() && m_displayTemplate != nullptr && child->widget() != nullptr) {
            const std::optional<DisplayFacts> facts = m_displayTemplate->Facts(*child->widget());
            left = facts && facts->custom && facts->windowGroupTag == groupTag;
        }
        child->setGeometry(left ? panes.left : panes.right);
    }
}

// The children are collected first because the rectangles depend on how many there are.
void CMainFrame::TileChildren(TileDirection direction)
{
    QList<QMdiSubWindow*> tiled;
    for (QMdiSubWindow* child : m_wndMDIClient->subWindowList()) {
        if (child->isVisible() && !child->isMinimized())
            tiled.append(child);
    }
    const QList<QRect> tiles = TileRectangles(m_wndMDIClient->viewport()->rect(), int(tiled.size()), direction);
    for (qsizetype i = 0; i < tiled.size() && i < tiles.size(); ++i) {
        // A maximised child has to become a normal window before its rectangle is set, or it would
        // go on filling the area.
        tiled.at(i)->showNormal();
        tiled.at(i)->setGeometry(tiles.at(i));
    }
}

} // namespace tw::shell
