// Raising: the texts and key of an entry, agent or display alarm, the
// repeat rules with the once-only marker files, and the raised alarm that
// goes to the alarms thread's queue.

#include "console/alarms/AlarmProcessor.h"

#include "console/alarms/AlarmProcessorWindows.h"
#include "console/alarms/AlarmQueue.h"
#include "console/base/Clock.h"
#include "console/core/ProgramFolders.h"
#include "console/display/DisplayAlarmWindow.h"
#include "console/display/DspBaseFormat.h"
#include "console/settings/CPrefs.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>

namespace tw::alarms {
namespace alarm_processor_raise {

// The raise modes whose display and agent alarms list their entries; the
// others list the tests the entries met.
bool ListsEntries(std::uint32_t mode)
{
    return mode == 1 || mode == 2 || mode == 3 || mode == 4 || mode == 5 || mode == 6 || mode == 7 || mode == 8;
}

bool ListsTests(std::uint32_t mode)
{
    return mode >= 9 && mode <= 16;
}

// "---" and each entry's details, in both forms; the key columns' details
// in tab form go to `keys`.
void AddEntries(const display::CDspBaseFormat& format, const display::RaisedEntries& entries, QStringList& text,
    QStringList& tabs, QStringList& keys)
{
    QStringList lines;
    for (const display::CDspEntry* entry : entries) {
        if (entry == nullptr)
            continue;
        const RaisedEntry copy = RaisedEntry::Of(format, *entry);
        text.append(QStringLiteral("---"));
        tabs.append(QStringLiteral("---"));
        CAlarmProcessor::BuildEntryDetails(copy, false, false, lines);
        text.append(lines);
        CAlarmProcessor::BuildEntryDetails(copy, true, false, lines);
        tabs.append(lines);
        CAlarmProcessor::BuildEntryDetails(copy, true, true, lines);
        keys.append(lines);
    }
}

// The texts of an alarm raised for a display, or for one agent of it: the
// summary, the display (and agent) line, and the entries that raised it or
// the tests they met; the entries' key columns in tab form go to `keys`.
struct GroupTexts {
    GroupTexts(const CAlarmDefinition& definition, const QString& title, const QString* agentName,
        const display::CDspBaseFormat& format, const display::RaisedEntries& entries,
        const std::vector<std::uint32_t>& counters)
    {
        CAlarmProcessor::BuildAlarmSummary(definition, false, alarmText);
        CAlarmProcessor::BuildAlarmSummary(definition, true, alarmTabs);
        const std::uint32_t mode = definition.GetRaiseMode();
        if (ListsEntries(mode)) {
            entryText << QStringLiteral("Display ...: ") + title;
            entryTabs << QStringLiteral("Display\t") + title;
            if (agentName != nullptr) {
                entryText << QStringLiteral("Agent .....: ") + *agentName;
                entryTabs << QStringLiteral("Agent\t") + *agentName;
            }
            entryText << QStringLiteral("Entries ...: Which raised the alarm.");
            entryTabs << QStringLiteral("Entries\tWhich raised the alarm.");
            AddEntries(format, entries, entryText, entryTabs, keys);
        } else if (ListsTests(mode)) {
            entryText << QStringLiteral("Display .........: ") + title;
            entryTabs << QStringLiteral("Display\t") + title;
            if (agentName != nullptr) {
                entryText << QStringLiteral("Agent ...........: ") + *agentName;
                entryTabs << QStringLiteral("Agent\t") + *agentName;
            }
            entryText << QStringLiteral("Test Criteria ...: Which raised the alarm.");
            entryTabs << QStringLiteral("Test Criteria\tWhich raised the alarm.");
            definition.SelectMatchingTests(counters, entryText, entryTabs);
        }
    }

    QStringList alarmText;
    QStringList alarmTabs;
    QStringList entryText;
    QStringList entryTabs;
    QStringList keys;
};

// The marker file of a once-only alarm: its alarm lines, an empty line and
// its entry lines. False when it could not be made (also when it is there);
// a file made but written short is made.
bool WriteOnceOnlyFile(const QString& path, const QStringList& alarmText, const QStringList& entryText)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text))
        return false;
    QByteArray text;
    for (const QString& line : alarmText)
        text += "Alarm ..: " + line.toUtf8() + '\n';
    text += '\n';
    for (const QString& line : entryText)
        text += "Entry ..: " + line.toUtf8() + '\n';
    file.write(text);
    return true;
}

} // namespace alarm_processor_raise

void CAlarmProcessor::RaiseForEntry(
    display::DisplayAlarm& alarm, const display::CDspBaseFormat& format, const display::CDspEntry& entry)
{
    const auto* definition = dynamic_cast<const CAlarmDefinition*>(&alarm);
    if (definition == nullptr)
        return;
    RaisedEntry copy = RaisedEntry::Of(format, entry);
    QStringList alarmText;
    QStringList alarmTabs;
    QStringList entryText;
    QStringList entryTabs;
    QStringList keyDetails;
    BuildAlarmSummary(*definition, false, alarmText);
    BuildAlarmSummary(*definition, true, alarmTabs);
    BuildEntryDetails(copy, false, false, entryText);
    BuildEntryDetails(copy, true, false, entryTabs);
    BuildEntryDetails(copy, false, true, keyDetails);
    const std::uint32_t key = AlarmKey(EntryKeyText(alarmText, keyDetails));
    std::vector<RaisedEntry> entries;
    entries.push_back(std::move(copy));
    Raise(std::move(alarmText), std::move(entryText), std::move(alarmTabs), std::move(entryTabs), key, *definition,
        format, std::move(entries), QString());
}

void CAlarmProcessor::RaiseForAgent(display::DisplayAlarm& alarm, int, const QString& title, std::uint32_t,
    const QString& agentName, const display::CDspBaseFormat& format, const display::RaisedEntries& entries,
    const std::vector<std::uint32_t>& counters)
{
    const auto* definition = dynamic_cast<const CAlarmDefinition*>(&alarm);
    if (definition == nullptr)
        return;
    alarm_processor_raise::GroupTexts texts(*definition, title, &agentName, format, entries, counters);
    // Any shown value of the agent's entries is part of the key.
    const std::uint32_t key = AlarmKey((texts.alarmText + texts.entryText + texts.keys).join(u'@'));
    Raise(std::move(texts.alarmText), std::move(texts.entryText), std::move(texts.alarmTabs),
        std::move(texts.entryTabs), key, *definition, format, {}, agentName);
}

void CAlarmProcessor::RaiseForDisplay(display::DisplayAlarm& alarm, int, const QString& title,
    const display::CDspBaseFormat& format, const display::RaisedEntries& entries,
    const std::vector<std::uint32_t>& counters)
{
    const auto* definition = dynamic_cast<const CAlarmDefinition*>(&alarm);
    if (definition == nullptr)
        return;
    alarm_processor_raise::GroupTexts texts(*definition, title, nullptr, format, entries, counters);
    // The display's title is not part of the key: two displays of one
    // definition raise the same alarm.
    const std::uint32_t key = AlarmKey((texts.alarmText + texts.keys).join(u'@'));
    Raise(std::move(texts.alarmText), std::move(texts.entryText), std::move(texts.alarmTabs),
        std::move(texts.entryTabs), key, *definition, format, {}, QString());
}

void CAlarmProcessor::Raise(QStringList alarmText, QStringList entryText, QStringList alarmTabs, QStringList entryTabs,
    std::uint32_t key, const CAlarmDefinition& definition, const display::CDspBaseFormat& format,
    std::vector<RaisedEntry> entries, const QString& agentName)
{
    // Without the alarms queue and the main window there is nowhere to go.
    if (m_queue == nullptr || m_windows == nullptr)
        return;
    const qint64 time = now();
    const bool known = m_keyTimes.contains(key);
    // The window shows the alarm icon while the raise decides.
    auto* window = dynamic_cast<display::DisplayAlarmWindow*>(definition.GetWindow());
    QIcon icon;
    QString caption;
    if (window != nullptr) {
        icon = window->GetBigIcon();
        window->ShowAlarmIcon();
        caption = window->GetCaption();
    }
    const std::chrono::steady_clock::time_point steadyTime = m_services.clock.steadyNow();
    const bool raise = passesRepeatRules(key, definition, steadyTime, alarmText, entryText);
    // A window without an icon of its own keeps the alarm icon.
    if (window != nullptr && !icon.isNull()) {
        window->SetBigIcon(icon);
        window->SetCaption(caption);
    }
    COutstandingAlarm* first = firstOutstanding(key);
    if (first != nullptr) {
        first->raiseTime = time;
        first->raisedAt = steadyTime;
        ++first->raiseCount;
    }
    if (!raise) {
        if (first != nullptr)
            NotifyListeners(2);
        return;
    }

    auto raised = std::make_unique<CRaisedAlarm>();
    raised->settings = actionSettings(definition, entries, agentName);
    raised->alarmText = std::move(alarmText);
    raised->entryText = std::move(entryText);
    raised->alarmTabs = std::move(alarmTabs);
    raised->entryTabs = std::move(entryTabs);
    raised->alarmKey = key;
    raised->definition = definition;
    raised->definition.SetWindow(nullptr);
    raised->entries = std::move(entries);
    raised->displayTitle = caption;
    raised->displayId = std::uint32_t(format.GetDisplayId());
    raised->agentName = agentName;
    raised->raisedBefore = known;
    raised->window = definition.GetWindow();
    if (window != nullptr)
        raised->pending = window->AddPendingAlarm();
    m_queue->QueueAlarm(m_windows->GetReplyWindow(), std::move(raised));
}

bool CAlarmProcessor::passesRepeatRules(std::uint32_t key, const CAlarmDefinition& definition,
    std::chrono::steady_clock::time_point now, const QStringList& alarmText, const QStringList& entryText)
{
    const std::uint32_t repeats = definition.GetRepeats();
    const bool interval = (repeats & CAlarmDefinition::kRepeatInterval) != 0;
    const bool onceOnly = (repeats & CAlarmDefinition::kRepeatOnce) != 0;
    const auto found = m_keyTimes.constFind(key);
    const bool known = found != m_keyTimes.constEnd();
    if (!known && !onceOnly) {
        m_keyTimes.insert(key, now);
        return true;
    }
    if (interval) {
        // In whole minutes: the longest interval passes 64 bits of nanoseconds.
        if (known
            && std::chrono::duration_cast<std::chrono::minutes>(now - *found)
                < std::chrono::minutes(repeats & kIntervalMask))
            return false;
        m_keyTimes.insert(key, now);
        return true;
    }
    if (onceOnly) {
        const QString folder = m_services.folders.GetWorkFolder();
        if (folder.isEmpty())
            return true; // nowhere to mark it: raised, and raised again next time
        const QString hex = QStringLiteral("%1").arg(key, 8, 16, QLatin1Char('0')).toUpper();
        const QString path = folder + u'/' + QString::fromLatin1(kOnceOnlyFile).arg(hex);
        if (QFileInfo::exists(path))
            return false;
        // The marker is made only where it is not there yet: of consoles
        // raising the alarm at the same moment, the one that made it raises.
        return alarm_processor_raise::WriteOnceOnlyFile(path, alarmText, entryText) || !QFileInfo::exists(path);
    }
    return true;
}

AlarmActionSettings CAlarmProcessor::actionSettings(
    const CAlarmDefinition& definition, const std::vector<RaisedEntry>& entries, const QString& agentName) const
{
    const settings::CPrefs& prefs = m_services.prefs;
    AlarmActionSettings settings;
    settings.traceScripts = prefs.GetTraceScripts();
    settings.traceOutput = prefs.GetTraceOutput();
    if (definition.GetMapiMail())
        settings.smtpAccount = prefs.GetSmtpAccount();
    if (definition.GetMapiMail() || definition.GetRunClientScript()) {
        settings.smtpServer = prefs.GetSmtpServer();
        settings.smtpAuthentication = prefs.GetSmtpAuthentication();
        settings.smtpUserName = prefs.GetSmtpUserName();
        settings.smtpPassword = prefs.GetSmtpPassword();
        settings.smtpSender = prefs.GetSmtpSender();
    }
    if (definition.GetSms())
        settings.gsmPort = prefs.GetGsmPort();
    if (definition.GetRunAgentScript()) {
        settings.link = m_services.linkEnvironment();
        QStringList titles;
        if (!agentName.isEmpty())
            titles.append(agentName);
        for (const RaisedEntry& entry : entries)
            titles.append(entry.Agent());
        for (const QString& title : titles)
            if (std::optional<connections::CAgentDefinition> agent = m_services.findAgent(title))
                settings.agents.push_back(std::move(*agent));
    }
    return settings;
}

qint64 CAlarmProcessor::now() const
{
    return m_services.clock.now().toSecsSinceEpoch();
}

} // namespace tw::alarms
