// The alarm item of the alarms thread: the order of the slow actions, the
// mail and the SMS.

#include "console/alarms/AlarmThreadActions.h"

#include "console/alarms/AlarmProcessor.h"
#include "console/alarms/SmsSender.h"
#include "console/core/SendAlarmMail.h"

namespace tw::alarms {

// The cast decides whether there is work: a record of another type gives null and returns with
// nothing run or changed.
void AlarmThreadActions::RunAlarm(shell::MessageRecord& raisedAlarm)
{
    if (auto* raised = dynamic_cast<CRaisedAlarm*>(&raisedAlarm))
        RunActions(*raised);
}

void AlarmThreadActions::RunActions(CRaisedAlarm& raised) const
{
    // Both flags are cleared before the first script, because every later step tests ignore and a
    // value left set would skip them all.
    raised.ignore = false;
    raised.refresh = false;
    // Once per entry, or once without one; an ignore ends the loop.
    const auto perEntry = [&](auto step) {
        // Three entries give three runs; an empty list gives max(0, 1) = 1 run with a null entry.
        // If the second of three runs sets ignore, the third never starts.
        const std::size_t runs = std::max<std::size_t>(raised.entries.size(), 1);
        for (std::size_t i = 0; i < runs && !raised.ignore; ++i)
            (this->*step)(raised, i < raised.entries.size() ? &raised.entries[i] : nullptr);
    };
    if (raised.definition.GetRunClientScript())
        perEntry(&AlarmThreadActions::RunClientScript);
    if (!raised.ignore && raised.definition.GetRunAgentScript())
        perEntry(&AlarmThreadActions::RunAgentScript);
    // Mail and SMS go out once per alarm, not once per entry.
    if (!raised.ignore)
        SendMapiMail(raised);
    if (!raised.ignore)
        SendSms(raised);
}

void AlarmThreadActions::SendMapiMail(const CRaisedAlarm& raised) const
{
    const CAlarmDefinition& definition = raised.definition;
    if (!definition.GetMapiMail())
        return;
    AlarmMail mail;
    definition.GetMailAddresses(mail.fullRecipients, mail.summaryRecipients, raised.raisedBefore);
    mail.subject = definition.GetMailSubject();
    mail.text = definition.GetDescription();
    // Each empty string puts a blank line between two parts. Without a mail text its blank line is
    // left out too, so the description and the trace stay one blank line apart.
    if (!definition.GetMailText().isEmpty())
        mail.text << QString() << definition.GetMailText();
    mail.text << QString() << definition.GetEvaluationTrace();
    mail.text << QString() << raised.entryText;
    SendAlarmMail(raised.settings.smtpAccount, raised.settings.smtpSender, mail);
}

void AlarmThreadActions::SendSms(const CRaisedAlarm& raised) const
{
    const CAlarmDefinition& definition = raised.definition;
    if (!definition.GetSms())
        return;
    // One message covers the whole alarm, so of several entries just the first is named.
    const RaisedEntry* first = raised.entries.empty() ? nullptr : &raised.entries.front();
    // The three values go into a single arg call, which fills all places in one pass; a "%2"
    // inside a title is therefore not replaced.
    const QString message = QStringLiteral("KOR: %1, Display: %2, Entry: %3")
                                .arg(definition.GetTitle(), raised.displayTitle, CAlarmProcessor::BuildEntryKey(first));
    // The sender logs what happened.
    m_services.sms.Send(definition.GetSmsAddress(), message, raised.settings.gsmPort);
}

void AlarmThreadActions::ReadMarkers(CRaisedAlarm& raised, const QStringList& output)
{
    // Flags are set here but never cleared, so a refresh asked for by one entry's script survives
    // the later runs. One line may carry both markers.
    for (const QString& line : output) {
        if (line.contains(QLatin1String(kRefreshMarker)))
            raised.refresh = true;
        if (line.contains(QLatin1String(kIgnoreMarker)))
            raised.ignore = true;
    }
}

} // namespace tw::alarms
