// The completion of a returned alarm on the user-interface thread and its
// quick actions: archive, event log, logfile, sound, restore, the displays'
// refresh and the alarm indicators.

#include "console/alarms/AlarmProcessor.h"

#include "console/alarms/AlarmProcessorWindows.h"
#include "console/archive/CODBCArchive.h"
#include "console/core/EventLogWriter.h"
#include "console/core/LogFunctions.h"
#include "console/settings/CPrefs.h"

#include "platform/sound/SoundPlayer.h"

namespace tw::alarms {
namespace alarm_processor_actions {

// The log's status code of an alarm level: warning, error, else information.
int StatusOfLevel(std::int32_t level)
{
    // Levels other than 1 and 2, negative ones included, give 0.
    return level == 1 ? 3 : level == 2 ? 1 : 0;
}

} // namespace alarm_processor_actions

void CAlarmProcessor::OnAlarmReturn(std::unique_ptr<CRaisedAlarm> raised)
{
    // An ignored alarm leaves no outstanding record and posts no notice, though its key time and
    // any marker file from the raise remain.
    if (raised == nullptr || raised->ignore)
        return;
    // This is the copy made at the raise, so later edits to the display's definition do not change
    // the actions run here. The reference is valid while raised is held.
    const CAlarmDefinition& definition = raised->definition;
    ArchiveAlarm(definition, raised->entryText);
    WriteEventLog(definition, raised->alarmTabs, raised->entryTabs);
    LogAlarm(definition, raised->alarmText, raised->entryText);
    PlaySound(definition);
    RestoreUserInterface(definition);
    // Recorded before the check for the main frame's windows below, so the alarm becomes
    // outstanding even without them.
    AddOutstanding(*raised);
    if (raised->refresh)
        RefreshDisplays(definition);
    if (m_windows == nullptr)
        return;
    const settings::CPrefs& prefs = m_services.prefs;
    if (prefs.GetAlarmDialogBar())
        m_windows->ShowMarqueeDialog();
    if (prefs.GetAlarmStatusBar())
        m_windows->ShowAlarmBar();
    if (prefs.GetAlarmBrowser())
        m_windows->ShowAlarmBrowser();
}

void CAlarmProcessor::ArchiveAlarm(const CAlarmDefinition& definition, const QStringList& entryText)
{
    if (definition.GetArchive())
        m_services.archive.ArchiveAlarm(
            definition.GetTitle(), definition.GetLevelName(), definition.GetDescription(), entryText);
}

void CAlarmProcessor::WriteEventLog(
    const CAlarmDefinition& definition, const QStringList& alarmTabs, const QStringList& entryTabs)
{
    // The sink set with SetEventLog goes first, the services' one is the fallback. An empty string
    // separates the two blocks: five alarm lines and three entry lines are reported as nine.
    if (definition.GetEventLog())
        tools::CEventLogWriter(m_eventLog != nullptr ? *m_eventLog : m_services.eventLog)
            .ReportJoined(definition.GetLevel(), alarmTabs + QStringList { QString() } + entryTabs);
}

void CAlarmProcessor::LogAlarm(
    const CAlarmDefinition& definition, const QStringList& alarmText, const QStringList& entryText)
{
    if (!definition.GetLogfile())
        return;
    // Lines and indents must stay the same length, so each append to one is matched in the other.
    // Five alarm lines and three entry lines give ten lines with the indents 0, five times 1, 0,
    // three times 1.
    QStringList lines { QStringLiteral("Alarm") };
    QList<std::uint32_t> indents { 0 };
    lines.append(alarmText);
    // The parentheses matter: they make one indent of 1 per line, where braces would ask for a
    // list of the two values.
    indents.append(QList<std::uint32_t>(alarmText.size(), 1));
    lines.append(QStringLiteral("Entry / Test Criteria"));
    indents.append(0);
    lines.append(entryText);
    indents.append(QList<std::uint32_t>(entryText.size(), 1));
    WriteLogEntry(QStringLiteral("Alarm: %1").arg(definition.GetTitle()), lines, indents, kLogAlarms,
        alarm_processor_actions::StatusOfLevel(definition.GetLevel()));
}

void CAlarmProcessor::PlaySound(const CAlarmDefinition& definition)
{
    if (definition.GetPlaySound())
        m_services.sound.PlaySoundFile(definition.GetSoundFile());
}

void CAlarmProcessor::RestoreUserInterface(const CAlarmDefinition& definition)
{
    // Without the main frame's windows the request is dropped, not kept for later.
    if (definition.GetRestoreUserInterface() && m_windows != nullptr)
        m_windows->RestoreUserInterface();
}

void CAlarmProcessor::RefreshDisplays(const CAlarmDefinition& definition)
{
    if (m_windows != nullptr)
        m_windows->RefreshDisplays(definition.GetTitle());
}

} // namespace tw::alarms
