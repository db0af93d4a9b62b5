#pragma once
// AlarmThreadActions: the slow actions of a raised alarm, run by the alarms
// thread for each alarm item (the thread's AlarmItemRunner), in this order,
// each unless a script asked to ignore the alarm:
//  1. the client script, once per entry (once without one for display and
//     agent alarms): a Perl block of the alarm's texts and mail settings
//     (BuildAlarmScript) before the definition's own lines, the entry's
//     columns as input fields, run locally by CPerlRun (its "Script" notices
//     posted, the SMTP password masked in every trace);
//  2. the agent script, per entry the same way, on the entry's agent (or
//     the agent alarm's agent) through CAgentScriptRun;
//  3. the mail ("E-mail (MAPI Client)"): SendAlarmMail over SMTP;
//  4. the SMS: "KOR: <title>, Display: <display>, Entry: <entry key>".
// The thread then posts the alarm back to the main window with
// "RegisteredMessage::Return"; when that window is gone the alarm is freed,
// which releases its display window.
//
// A script's output lines steer the alarm: "{{IGNORE_ALARM}}" anywhere in a
// line skips every later action (a client script clears it before it
// runs), "{{REFRESH_DISPLAY}}" has the completion refresh the displays of
// the alarm; the markers count only in capitals.
//
// Everything here reads only the raised alarm's copies and the services;
// thread-safe as they are. The services must outlive the object.

#include "console/alarms/BackgroundItemRunners.h"
#include "console/alarms/CRaisedAlarm.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace tw::connections {
class ConnectionsContext;
}
namespace tw::scripts {
class CPrepareScriptFiles;
class CScriptContext;
class SecretMask;
} // namespace tw::scripts
namespace tw::alarms {

class SmsSender;

struct AlarmThreadServices {
    scripts::CScriptContext& scripts;
    connections::ConnectionsContext& connections;
    SmsSender& sms;
};

class AlarmThreadActions final : public AlarmItemRunner {
public:
    static constexpr const char* kIgnoreMarker = "{{IGNORE_ALARM}}";
    static constexpr const char* kRefreshMarker = "{{REFRESH_DISPLAY}}";
    static constexpr const char* kClientLabel = "Management Console Script";
    static constexpr const char* kAgentLabel = "Agent Script";

    explicit AlarmThreadActions(AlarmThreadServices services)
        : m_services(services)
    {
    }

    // The alarm item: the actions of the raised alarm (a CRaisedAlarm; any
    // other record is left alone).
    void RunAlarm(shell::MessageRecord& raisedAlarm) override;
    void RunActions(CRaisedAlarm& raised) const;

    // The steps, for one entry (null: none) of the raised alarm.
    void RunClientScript(CRaisedAlarm& raised, const RaisedEntry* entry) const;
    void RunAgentScript(CRaisedAlarm& raised, const RaisedEntry* entry) const;
    void SendMapiMail(const CRaisedAlarm& raised) const;
    void SendSms(const CRaisedAlarm& raised) const;

    // The client script as it runs: the alarm's block, the definition's
    // lines, prepared as a Windows script with the entry's input fields.
    // The SMTP password goes into `secrets`.
    QStringList BuildAlarmScript(
        const CRaisedAlarm& raised, const RaisedEntry* entry, scripts::SecretMask& secrets) const;
    // The six agent scripts of the definition, prepared with the entry's
    // input fields; the UNIX one for the agent's subtype.
    using AgentScripts = std::array<QStringList, 6>; // CPrepareScriptFiles::Script order
    AgentScripts PrepareAlarmScript(const CRaisedAlarm& raised, const RaisedEntry* entry, std::uint32_t subtype) const;

private:
    // Sets the raised alarm's flags from the markers in the lines.
    static void ReadMarkers(CRaisedAlarm& raised, const QStringList& output);
    // The entry's columns that have a field code and a title, as input
    // fields quoted as agent replies.
    static void AddEntryFields(scripts::CPrepareScriptFiles& files, const RaisedEntry& entry);

    AlarmThreadServices m_services;
};

} // namespace tw::alarms
