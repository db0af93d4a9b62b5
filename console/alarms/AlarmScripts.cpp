// The alarm scripts: the client script with its generated block, run on the
// console, and the agent scripts, run on the entry's agent.

#include "console/alarms/AlarmThreadActions.h"

#include "console/agentlinks/CAgentScriptRun.h"
#include "console/core/LogFunctions.h"
#include "console/core/ScriptOutputBlocks.h"
#include "console/scripts/PerlRun.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/ScriptValue.h"
#include "console/scripts/SecretMask.h"

namespace tw::alarms {
namespace alarm_scripts {

// A value between the double quotes of a Perl string, escaped per code
// point, so that no value can end the string or interpolate.
QString Quoted(const QString& text)
{
    // The quotes are added after the escaping, so they are the only bare ones. An empty text
    // becomes "", which still makes a valid Perl assignment.
    return u'"' + scripts::PerlEscaped(text) + u'"';
}

void PushLines(QStringList& script, const char* array, const QStringList& lines)
{
    // Both places are filled by one arg call, so a "%1" inside an alarm line is kept as text and
    // not filled in turn. The line CPU 95 for entry_text gives: push(@entry_text, "CPU 95");
    for (const QString& line : lines)
        script.append(QStringLiteral("push(@%1, %2);").arg(QLatin1String(array), Quoted(line)));
}

} // namespace alarm_scripts

// Must run after the files are prepared and before a script is fetched, as both callers do. The
// three lists stay parallel because a column without a code or a title is left out of all of them.
// The values are marked as agent replies, since they come from the display entry and not from the
// alarm's author.
void AlarmThreadActions::AddEntryFields(scripts::CPrepareScriptFiles& files, const RaisedEntry& entry)
{
    QStringList codes;
    QStringList titles;
    QStringList values;
    for (qsizetype i = 0; i < entry.titles.size(); ++i) {
        if (entry.codes[i].isEmpty() || entry.titles[i].isEmpty())
            continue;
        codes.append(entry.codes[i]);
        titles.append(entry.titles[i]);
        values.append(entry.cells[i]);
    }
    files.AddInputFields(codes, titles, values, scripts::ValueOrigin::AgentReply);
}

// Builds the script in two parts: generated declarations, then the alarm's own client script,
// which can therefore use them. The secrets argument is an output: the caller needs it to mask
// what the script prints.
QStringList AlarmThreadActions::BuildAlarmScript(
    const CRaisedAlarm& raised, const RaisedEntry* entry, scripts::SecretMask& secrets) const
{
    using alarm_scripts::Quoted;
    const CAlarmDefinition& definition = raised.definition;
    const AlarmActionSettings& settings = raised.settings;
    QStringList full;
    QStringList summary;
    definition.GetMailAddresses(full, summary, raised.raisedBefore);
    QString smtpAddress = settings.smtpServer;
    if (settings.smtpAuthentication) {
        // With authentication on, the one address variable carries server, user and password,
        // separated by " :@: ". The password thus becomes part of the script text, so it is added
        // to the mask in the same branch.
        smtpAddress
            = QStringLiteral("%1 :@: %2 :@: %3").arg(settings.smtpServer, settings.smtpUserName, settings.smtpPassword);
        secrets.Add(settings.smtpPassword);
    }
    // Goes into the script without quotes, as the Perl number 1 or 0, so that it works directly as
    // a condition.
    const QString mailFlag = definition.GetSmtpMail() ? QStringLiteral("1") : QStringLiteral("0");

    QStringList script { QStringLiteral("# use strict;"), QString(), QStringLiteral("#"),
        QStringLiteral("#   Alarm definition."), QStringLiteral("#"), QStringLiteral("my @alarm_text = ();") };
    alarm_scripts::PushLines(script, "alarm_text", raised.alarmText);
    // Written out instead of going through Quoted, because the \n has to reach Perl as an escape
    // and become the blank line above the heading.
    script << QStringLiteral("push(@alarm_text, \"\\nAlarm Criteria\");");
    alarm_scripts::PushLines(script, "alarm_text", definition.GetEvaluationTrace());
    script << QString() << QStringLiteral("#") << QStringLiteral("#   Entry(ies) which triggered the alarm.")
           << QStringLiteral("#") << QStringLiteral("my @entry_text = ();");
    alarm_scripts::PushLines(script, "entry_text", raised.entryText);
    script << QString() << QStringLiteral("#")
           << QStringLiteral("#   E-mail fields from Alarm definition and Alarm settings (F8).") << QStringLiteral("#")
           << QStringLiteral("my $alarm_title     = %1;").arg(Quoted(definition.GetTitle()))
           << QStringLiteral("my $mail_to         = %1;").arg(Quoted(full.join(u';')))
           << QStringLiteral("my $mail_summary_to = %1;").arg(Quoted(summary.join(u';')))
           << QStringLiteral("my $mail_subject    = %1;").arg(Quoted(definition.GetMailSubject()))
           << QStringLiteral("my $smtp_address    = %1;").arg(Quoted(smtpAddress))
           << QStringLiteral("my $sender_address  = %1;").arg(Quoted(settings.smtpSender)) << QStringLiteral("#")
           << QStringLiteral("my $send_snmp_mail  = %1;").arg(mailFlag)
           << QStringLiteral("my $send_smtp_mail  = %1;").arg(mailFlag) << QString()
           << QStringLiteral("my @mail_text       = ();");
    alarm_scripts::PushLines(script, "mail_text", definition.GetMailText());
    script << QString();
    script.append(definition.GetClientScript());

    scripts::CPrepareScriptFiles files(m_services.scripts);
    files.PrepareWindows(script, QString());
    if (entry != nullptr)
        AddEntryFields(files, *entry);
    return files.GetScriptWindows();
}

void AlarmThreadActions::RunClientScript(CRaisedAlarm& raised, const RaisedEntry* entry) const
{
    const CAlarmDefinition& definition = raised.definition;
    if (!definition.GetRunClientScript())
        return;
    // Cleared just when the client script is about to run, so an alarm without one keeps its
    // value. RunAgentScript does not clear it.
    raised.ignore = false;
    scripts::SecretMask secrets;
    // This call fills secrets, so it has to come before the mask is handed to the run.
    const QStringList script = BuildAlarmScript(raised, entry, secrets);
    const QString title = QStringLiteral("Alarm: ") + definition.GetTitle();
    scripts::CPerlRun run(m_services.scripts, title, QLatin1String(kClientLabel), script, raised.settings.traceScripts,
        raised.settings.traceOutput);
    run.SetSecretMask(secrets);
    // Posted notices: the alarms thread never waits for the main window.
    run.Run(1);
    // The log gets the masked output, while the markers are read from the output as printed, so
    // masking cannot alter a marker.
    LogScriptOutputLines(title, QLatin1String(kClientLabel), secrets.Apply(run.GetOutput()));
    ReadMarkers(raised, run.GetOutput());
}

// Prepares the script of each platform in one go. The subtype matters for UNIX alone.
AlarmThreadActions::AgentScripts AlarmThreadActions::PrepareAlarmScript(
    const CRaisedAlarm& raised, const RaisedEntry* entry, std::uint32_t subtype) const
{
    using Files = scripts::CPrepareScriptFiles;
    const CAlarmDefinition& definition = raised.definition;
    Files files(m_services.scripts);
    // Six scripts, then six seals in the same platform order, then the title. The scripts share
    // one type, so the compiler would not notice two of them swapped.
    files.Prepare(definition.GetAgentScript(kWindows), definition.GetAgentScript(kUNIX),
        definition.GetAgentScript(kVMS), definition.GetAgentScript(kAS400), definition.GetAgentScript(kMVS),
        definition.GetAgentScript(kTandem), definition.GetScriptSeal(kWindows), definition.GetScriptSeal(kUNIX),
        definition.GetScriptSeal(kVMS), definition.GetScriptSeal(kAS400), definition.GetScriptSeal(kMVS),
        definition.GetScriptSeal(kTandem), definition.GetTitle());
    if (entry != nullptr)
        AddEntryFields(files, *entry);
    AgentScripts prepared;
    // The result is indexed by the constants of Files, not by AgentPlatform, which selects the
    // texts above.
    prepared[Files::Windows] = files.GetScriptWindows();
    prepared[Files::Unix] = files.GetUnixScript(subtype);
    prepared[Files::Vms] = files.GetScriptVMS();
    prepared[Files::As400] = files.GetScriptAS400();
    prepared[Files::Mvs] = files.GetScriptMVS();
    prepared[Files::Tandem] = files.GetScriptTandem();
    return prepared;
}

void AlarmThreadActions::RunAgentScript(CRaisedAlarm& raised, const RaisedEntry* entry) const
{
    using Files = scripts::CPrepareScriptFiles;
    const CAlarmDefinition& definition = raised.definition;
    if (!definition.GetRunAgentScript() || !raised.settings.link)
        return;
    // The alarm's own agent name wins; the entry's agent column is used when that name is empty.
    // With neither, the name stays empty and no script is run.
    const QString agent = raised.agentName.isEmpty() && entry != nullptr ? entry->Agent() : raised.agentName;
    if (agent.isEmpty())
        return; // a display alarm has no agent
    const std::vector<connections::CAgentDefinition>& agents = raised.settings.agents;
    connections::CAgentScriptRun run(
        m_services.connections, m_services.scripts, *raised.settings.link,
        [&agents](const QString& title) -> const connections::CAgentDefinition* {
            // Returns a pointer into the alarm's own agent list, which must stay unchanged while
            // the run uses it. The first agent with the title is taken.
            for (const connections::CAgentDefinition& definition : agents)
                if (definition.GetTitle() == title)
                    return &definition;
            return nullptr;
        },
        definition.GetTitle());
    // Failures of the connect, the access check and the transfer are the
    // link's to log.
    QString error;
    if (!run.Connect(QString(), agent, error))
        return;
    // Prepared after the connect, because the agent's subtype is asked of the connected run.
    const AgentScripts prepared = PrepareAlarmScript(raised, entry, run.GetAgentSubtype());
    run.SetScriptWindows(prepared[Files::Windows]);
    run.SetScriptUnix(prepared[Files::Unix]);
    run.SetScriptVms(prepared[Files::Vms]);
    // Results are collected only after a successful send. On a failure nothing is logged here and
    // the markers are not read.
    if (!run.SendScript(error) || !run.CollectResults(error))
        return;

    const QString title = QStringLiteral("Alarm: %1 (%2)").arg(definition.GetTitle(), QLatin1String(kAgentLabel));
    if (raised.settings.traceScripts)
        LogScriptSent(title, QStringLiteral("Script"), run.GetScript());
    if (raised.settings.traceOutput) {
        LogScriptReceived(title, QStringLiteral("Errors"), run.GetErrors());
        LogScriptReceived(title, QStringLiteral("Output"), run.GetOutput());
    }
    LogScriptOutputLines(definition.GetTitle(), QLatin1String(kAgentLabel), run.GetOutput());
    ReadMarkers(raised, run.GetOutput());
}

} // namespace tw::alarms
