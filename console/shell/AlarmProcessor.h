#pragma once
// CAlarmProcessor: what the console's windows use of the alarm processor,
// the keeper of the outstanding alarms. The alarms subsystem provides it;
// windows take it in their constructor.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QObject;

namespace tw::shell {

// One outstanding alarm as the alarm windows show it: its sequence number
// (unique among the outstanding alarms), the alarm's title and description,
// the raising entry's texts, agent (empty for display and agent alarms) and
// key, the display it came from (its caption and display id), the level (0
// information, 1 warning, 2 error), the raise time and the minutes after
// which it expires (0: never).
struct COutstandingAlarm {
    quint32 sequence = 0;
    QString title;
    QStringList description;
    QStringList entryText;
    QString displayTitle;
    QString agentName;
    QString entryKey;
    qint32 level = 0;
    QDateTime time;
    quint32 expiration = 0;
    quint32 displayId = 0;

    quint32 GetSequence() const { return sequence; }
    const QString& GetTitle() const { return title; }
    const QStringList& GetDescription() const { return description; }
    const QStringList& GetEntryText() const { return entryText; }
    const QString& GetDisplayTitle() const { return displayTitle; }
    const QString& GetAgentName() const { return agentName; }
    const QString& GetEntryKey() const { return entryKey; }
    qint32 GetLevel() const { return level; }
    const QDateTime& GetTime() const { return time; }
    quint32 GetExpiration() const { return expiration; }
    quint32 GetDisplayId() const { return displayId; }
};

class CAlarmProcessor {
public:
    virtual ~CAlarmProcessor() = default;

    // After this the window receives "RegisteredMessage::NewData" (lParam 0
    // when alarms were added, 1 when cancelled, 2 when repeated) whenever the
    // outstanding alarms change, until RemoveListener.
    virtual void AddListener(QObject* window) = 0;
    virtual void RemoveListener(QObject* window) = 0;
    // The number of outstanding alarms.
    virtual qsizetype GetOutstandingCount() const = 0;
    // The outstanding alarms, in the order they were raised.
    virtual QList<COutstandingAlarm> GetOutstandingAlarms() const = 0;
    // Cancels the outstanding alarms whose expiration time has passed.
    virtual void ExpireAlarms() = 0;
    // Cancels the outstanding alarms raised by the display with that id;
    // with `autoCancelOnly` only those whose alarm cancels automatically.
    virtual void CancelDisplayAlarms(quint32 displayId, bool autoCancelOnly) = 0;
    // The outstanding alarms raised by the display with that id: their
    // sequence numbers and, at the same positions, their raise stamps.
    virtual void GetDisplayAlarms(
        quint32 displayId, QList<quint32>& sequenceNumbers, QList<quint32>& raiseStamps) const = 0;
    // Cancels the listed outstanding alarms; with `autoCancelOnly` only
    // those whose alarm cancels automatically. The alarm windows are told.
    virtual void CancelAlarms(const QList<quint32>& sequenceNumbers, bool autoCancelOnly) = 0;
};

} // namespace tw::shell
