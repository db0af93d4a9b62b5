#pragma once
// CRaisedAlarm: one raised alarm on its way from the raise, through the
// alarms thread's actions (scripts, mail, SMS), back to the main frame,
// which completes it with "RegisteredMessage::Return".
//
// It carries copies of everything the actions read: the four text arrays,
// the key, a copy of the definition (its window cleared, its evaluation
// trace kept), per entry the columns' titles, field codes, key flags and
// cell texts with the entry's agent, the display's caption and id, and the
// settings the actions use, all taken on the user-interface thread at the
// raise. Nothing in it points into the display's format, so the display may
// take new replies while the alarm is away.
//
// It holds the display window's pending-alarm token: the window refuses to
// close until the record ends, on whatever path it ends (completed, freed
// with a message that could not be delivered, freed by an exit item that
// discards the alarms thread's queue). Owned by one thread at a time; the
// display window is read on the user-interface thread only.

#include "console/agentlinks/LinkEnvironment.h"
#include "console/agents/AgentDefinition.h"
#include "console/alarms/AlarmDefinition.h"
#include "console/display/PendingAlarmToken.h"
#include "console/messages/MessageRecord.h"

#include "platform/mail/SmtpSender.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tw::display {
class CDspBaseFormat;
class CDspEntry;
} // namespace tw::display

namespace tw::alarms {

// One entry of the display as the alarm saw it: per column of the format,
// in column order, its title, its two-letter field code, whether it is a
// key column, and the entry's cell text.
struct RaisedEntry {
    static constexpr const char* kAgentCode = "SV";

    QStringList titles;
    QStringList codes;
    QList<bool> keys;
    QStringList cells;

    static RaisedEntry Of(const display::CDspBaseFormat& format, const display::CDspEntry& entry);
    // The cell of the first column whose code is "SV"; empty without one.
    QString Agent() const;
};

// The preferences the actions read, as they were at the raise.
struct AlarmActionSettings {
    // The mail action's SMTP server and sender.
    mail::SmtpServer smtpAccount;
    // What the client script is handed: the server, the authentication
    // switch, the user name and password, the sender address.
    QString smtpServer;
    bool smtpAuthentication = false;
    QString smtpUserName;
    QString smtpPassword;
    QString smtpSender;
    bool traceScripts = false;
    bool traceOutput = false;
    QString gsmPort;
    // For the agent script only: what its link reads of the console, and
    // the agent definitions it may connect to, found by title.
    std::optional<connections::LinkEnvironment> link;
    std::vector<connections::CAgentDefinition> agents;
};

class CRaisedAlarm final : public shell::MessageRecord {
public:
    QStringList alarmText; // summary lines, text form
    QStringList entryText; // entry lines, text form
    QStringList alarmTabs; // summary lines, tab form
    QStringList entryTabs; // entry lines, tab form
    std::uint32_t alarmKey = 0;
    CAlarmDefinition definition;
    // One for an entry alarm; none for display and agent alarms.
    std::vector<RaisedEntry> entries;
    // The caption of the display's window at the raise, and the display id.
    QString displayTitle;
    std::uint32_t displayId = 0;
    // The agent of an agent alarm; empty otherwise.
    QString agentName;
    // Set by the alarm scripts: drop the remaining actions; refresh the
    // displays of this alarm.
    bool ignore = false;
    bool refresh = false;
    // The alarm's key was known when it was raised.
    bool raisedBefore = false;
    AlarmActionSettings settings;
    // The display window (a DisplayAlarmWindow); user-interface thread only.
    QPointer<QObject> window;
    display::PendingAlarmToken pending;
};

} // namespace tw::alarms
