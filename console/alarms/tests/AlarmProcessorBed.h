#pragma once
// What the alarm processor's tests share: a processor over a settable clock,
// default preferences, the work folder of the private home, a closed
// archive, a recorded event log and a recording sound player, with a
// recording queue and recording windows; a display window that counts what
// the processor does with it; a listener that keeps the notices it gets; and
// the "Disk" alarm on a display whose one key column is the agent's.

#include "console/alarms/AlarmProcessor.h"
#include "console/alarms/AlarmProcessorWindows.h"
#include "console/alarms/AlarmQueue.h"
#include "console/archive/ArchiveNotice.h"
#include "console/archive/CODBCArchive.h"
#include "console/archive/CODBCLookup.h"
#include "console/core/ProgramFolders.h"
#include "console/core/tests/RecordedEvents.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/display/DisplayAlarmWindow.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumnTable.h"
#include "console/display/PendingAlarms.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/CPrefs.h"

#include "platform/sound/SoundPlayer.h"

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <vector>

namespace tw::alarms::test {

// Keeps every raised alarm it is handed, with its reply window.
class RecordingQueue final : public AlarmQueue {
public:
    void QueueAlarm(quint32 replyWindow, std::unique_ptr<CRaisedAlarm> raised) override
    {
        windows.push_back(replyWindow);
        raised_.push_back(std::move(raised));
    }
    // Takes the oldest alarm still queued; null when none is.
    std::unique_ptr<CRaisedAlarm> Take()
    {
        if (raised_.empty())
            return nullptr;
        std::unique_ptr<CRaisedAlarm> first = std::move(raised_.front());
        raised_.erase(raised_.begin());
        return first;
    }
    std::size_t Count() const { return raised_.size(); }

    std::vector<quint32> windows;

private:
    std::vector<std::unique_ptr<CRaisedAlarm>> raised_;
};

// Counts each request; the reply window is 7 unless a test sets another.
class RecordingWindows final : public AlarmProcessorWindows {
public:
    quint32 GetReplyWindow() override { return replyWindow; }
    void ShowMarqueeDialog() override { ++marqueeShown; }
    void CloseMarqueeDialog() override { ++marqueeClosed; }
    void ShowAlarmBar() override { ++barShown; }
    void HideAlarmBar() override { ++barHidden; }
    void ShowAlarmBrowser() override { ++browserShown; }
    void RestoreUserInterface() override { ++restored; }
    void RefreshDisplays(const QString& alarmTitle) override { refreshed.append(alarmTitle); }

    quint32 replyWindow = 7;
    int marqueeShown = 0;
    int marqueeClosed = 0;
    int barShown = 0;
    int barHidden = 0;
    int browserShown = 0;
    int restored = 0;
    QStringList refreshed;
};

// A display window without an icon of its own: it keeps the alarm icon.
class StubWindow final : public QObject, public display::DisplayAlarmWindow {
public:
    QIcon GetBigIcon() const override { return {}; }
    void SetBigIcon(const QIcon&) override { ++iconsGivenBack; }
    void ShowAlarmIcon() override { ++alarmIcons; }
    QString GetCaption() const override { return caption; }
    void SetCaption(const QString& text) override { caption = text; }
    display::PendingAlarmToken AddPendingAlarm() override { return pending.Add(); }

    QString caption = QStringLiteral("Disks on srv1");
    int alarmIcons = 0;
    int iconsGivenBack = 0;
    display::PendingAlarms pending;
};

// Keeps the lParam of every "RegisteredMessage::NewData" it gets.
class Listener final : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != shell::MessageRegistry::type(shell::RegisteredMessage::NewData))
            return QObject::event(event);
        codes.append(static_cast<shell::RegisteredMessageEvent*>(event)->lParam());
        return true;
    }
    // The codes delivered so far.
    const QList<qint64>& Codes()
    {
        QCoreApplication::sendPostedEvents(this);
        return codes;
    }

    QList<qint64> codes;
};

class PlayedSounds final : public sound::SoundPlayer {
public:
    void PlaySoundFile(const QString& path) override { played.append(path); }
    QStringList played;
};

// The server column ("SV", "Server", the key, cell 0) and a status column
// ("ST", "Status", cell 1).
inline constexpr display::DspColumnTableRow kDiskColumns[] = {
    { 1, 1, 1, 0, 0, 0, "SV", "Server", 0, 0, 0 },
    { 1, 1, 0, 1, 0, 0, "ST", "Status", 0, 0, 0 },
};

class AlarmProcessorBed {
public:
    static constexpr std::uint32_t kDiskKey = 0x948E2BD5;

    AlarmProcessorBed()
    {
        folders.Init();
        format.SetFixedColumns({ kDiskColumns, 2 });
        format.SetDisplayId(5);
        processor.SetWindows(&windows);
        processor.SetQueue(&queue);
    }
    ~AlarmProcessorBed()
    {
        processor.SetQueue(nullptr);
        processor.SetWindows(nullptr);
    }

    // "Disk": once only, 60-minute expiration, Error, raised per entry.
    static CAlarmDefinition Disk(std::uint32_t repeats = CAlarmDefinition::kRepeatOnce | 60)
    {
        CAlarmDefinition alarm;
        alarm.InitNew(QStringLiteral("ann"), QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)));
        alarm.SetTitle(QStringLiteral("Disk"));
        alarm.SetRepeats(repeats);
        return alarm;
    }
    // An entry of the format with that server and status.
    display::CDspEntry* Entry(const QString& server, const QString& status = QStringLiteral("low"))
    {
        display::CDspEntry* entry = format.NewEntry(0);
        entry->SetCellText(0, server);
        entry->SetCellText(1, status);
        format.AddEntry(entry);
        return entry;
    }
    // Raises the alarm for the entry and hands any raised alarm straight
    // back, as the main frame does; true when one was raised.
    bool RaiseAndReturn(CAlarmDefinition& alarm, const display::CDspEntry& entry)
    {
        processor.RaiseForEntry(alarm, format, entry);
        std::unique_ptr<CRaisedAlarm> raised = queue.Take();
        if (raised == nullptr)
            return false;
        processor.OnAlarmReturn(std::move(raised));
        return true;
    }
    void Advance(qint64 seconds) { clock.Set(clock.now().addSecs(seconds)); }
    // The date and time set by hand, `seconds` away: no time passes.
    void Step(qint64 seconds) { clock.Step(clock.now().addSecs(seconds)); }

    definitions::test::FixedClock clock { QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) };
    settings::CPrefs prefs;
    CProgramFolders folders;
    shell::ReceiverRegistry receivers;
    archive::ArchiveNotice notice { receivers };
    archive::CODBCLookup lookup;
    archive::CODBCArchive archive { lookup, folders, { clock, notice, {} }, {} };
    tools::test::RecordedEvents events;
    PlayedSounds sounds;
    RecordingQueue queue;
    RecordingWindows windows;
    display::CDspBaseFormat format;
    // The agents an agent script finds by title, and what its link reads.
    std::vector<connections::CAgentDefinition> agents;
    connections::LinkEnvironment link;
    CAlarmProcessor processor { { clock, prefs, folders, archive, events, sounds,
        [this](const QString& title) -> std::optional<connections::CAgentDefinition> {
            for (const connections::CAgentDefinition& agent : agents)
                if (agent.GetTitle() == title)
                    return agent;
            return std::nullopt;
        },
        [this] { return link; } } };
};

} // namespace tw::alarms::test
