/*
 * Supplies the starting text of a new alarm's scripts from constant tables, one line of script per
 * table item. Both public functions pass a table to the same helper, which builds a fresh list, so
 * a caller may edit its copy without touching the tables. The agent side picks the table by
 * platform and derives the MVS script from the AS/400 one by changing a single line. The client
 * lines depend on variables that BuildAlarmScript in AlarmScripts.cpp declares in front of them.
 * There is no shared mutable state, so calls need no order.
 */
#include "console/alarms/AlarmScriptTemplates.h"

#include <iterator>

namespace tw::alarms {
namespace alarm_script_templates {

// The lines as they stand; each table is copied whole into a new alarm.
constexpr const char* kClientLines[] = {
    "#------------------------------------------------------------------------------",
    "# Windows NT script (PERL).",
    "#------------------------------------------------------------------------------",
    "#",
    "# This script runs on the console when the alarm is raised.",
    "#",
    "# To stop the alarm being issued, print \"{{IGNORE_ALARM}}\" from this script:",
    "#",
    "#     print \"{{IGNORE_ALARM}}\\n\";",
    "#",
    "# To refresh the display that raised the alarm, print \"{{REFRESH_DISPLAY}}\":",
    "#",
    "#     print \"{{REFRESH_DISPLAY}}\\n\";",
    "#",
    "#------------------------------------------------------------------------------",
    "# Sending SMTP mail",
    "#------------------------------------------------------------------------------",
    "#",
    "# To send the alarm by SMTP mail:",
    "#",
    "#   1. Enter the SMTP server address and the sender address in the Alarms",
    "#      page of the \"KOR Settings\".",
    "#   2. Select the SMTP e-mail action of this alarm definition.",
    "#   3. Enter a To address (or a summary To address) in the e-mail page of",
    "#      this alarm definition.",
    "#",
    "# $send_smtp_mail is 1 when the SMTP e-mail action is selected.",
    "#",
    "#------------------------------------------------------------------------------",
    "# Variables defined for this script",
    "#------------------------------------------------------------------------------",
    "#",
    "#   $alarm_title         the title of the alarm definition",
    "#   $mail_subject        the e-mail subject of the alarm definition",
    "#   $mail_to             the addresses that get the full alarm mail",
    "#   $mail_summary_to     the addresses that get the summary mail",
    "#   $smtp_address        the SMTP server address",
    "#   $sender_address      the sender address",
    "#   $send_smtp_mail      1 when the SMTP e-mail action is selected",
    "#   $send_snmp_mail      the same as $send_smtp_mail",
    "#   $INPUT_<code>        the entry's value of the column with that field code",
    "#   @alarm_text          the lines that describe the alarm",
    "#   @entry_text          the lines of the display entry that raised it",
    "#   @mail_text           the mail message lines of the alarm definition",
    "#",
    "#------------------------------------------------------------------------------",
    "",
    "use strict;",
    "",
    "print \"Client Script\\n\";",
    "print \"=============\\n\";",
    "",
    "#------------------------------------------------------------------------------",
    "# send_mail: sends one mail through the SMTP server.",
    "#",
    "#   $subject   the subject line",
    "#   $from      the sender address",
    "#   $host      the SMTP server address",
    "#   $to        the To addresses, separated by \";\"",
    "#   $cc        the copy addresses, separated by \";\"",
    "#   $bcc       the blind copy addresses, separated by \";\"",
    "#   @message   the message lines",
    "#------------------------------------------------------------------------------",
    "sub send_mail",
    "{",
    "    my ($subject, $from, $host, $to, $cc, $bcc, @message) = @_;",
    "",
    "    use Quenra;",
    "",
    "    my @to_list = split(/;/, $to);",
    "    my @cc_list = split(/;/, $cc);",
    "    my @bcc_list = split(/;/, $bcc);",
    "    my @errors = ();",
    "",
    "    print \"Sending mail to $to...\\n\";",
    "",
    "    Quenra::SMTPSendMail(",
    "        $subject,",
    "        $from,",
    "        $host,",
    "        \\@to_list,",
    "        \\@cc_list,",
    "        \\@bcc_list,",
    "        \\@message,",
    "        \\@errors);",
    "",
    "    foreach my $error (@errors)",
    "    {",
    "        print \"Status: $error\\n\";",
    "    }",
    "}",
    "",
    "#------------------------------------------------------------------------------",
    "# indent: the lines, each indented by two blanks.",
    "#------------------------------------------------------------------------------",
    "sub indent",
    "{",
    "    my @lines = ();",
    "    foreach my $line (@_)",
    "    {",
    "        push(@lines, \"  $line\");",
    "    }",
    "    return @lines;",
    "}",
    "",
    "#------------------------------------------------------------------------------",
    "# SMTP mail",
    "#------------------------------------------------------------------------------",
    "if ($send_smtp_mail)",
    "{",
    "    if ($mail_to eq \"\" && $mail_summary_to eq \"\")",
    "    {",
    "        die \"Mail To: not defined for the alarm.\\n\";",
    "    }",
    "",
    "    if ($smtp_address eq \"\")",
    "    {",
    "        die \"SMTP server address not defined.\\n\";",
    "    }",
    "",
    "    if ($sender_address eq \"\")",
    "    {",
    "        die \"SMTP sender address not defined.\\n\";",
    "    }",
    "",
    "    my $subject = \"$alarm_title ($mail_subject)\";",
    "",
    "    #--------------------------------------------------------------------------",
    "    # The full mail: the alarm, the entry and the mail message.",
    "    #--------------------------------------------------------------------------",
    "    if ($mail_to ne \"\")",
    "    {",
    "        my @message = ();",
    "",
    "        push(@message, \"Alarm\");",
    "        push(@message, indent(@alarm_text));",
    "        push(@message, \"\");",
    "        push(@message, \"Entry\");",
    "        push(@message, indent(@entry_text));",
    "        push(@message, \"\");",
    "        push(@message, \"Mail Message\");",
    "        push(@message, indent(@mail_text));",
    "",
    "        send_mail(",
    "            $subject,",
    "            $sender_address,",
    "            $smtp_address,",
    "            $mail_to,",
    "            \"\",",
    "            \"\",",
    "            @message);",
    "    }",
    "",
    "    #--------------------------------------------------------------------------",
    "    # The summary mail: the subject only.",
    "    #--------------------------------------------------------------------------",
    "    if ($mail_summary_to ne \"\")",
    "    {",
    "        send_mail(",
    "            $subject,",
    "            $sender_address,",
    "            $smtp_address,",
    "            $mail_summary_to,",
    "            \"\",",
    "            \"\",",
    "            $subject);",
    "    }",
    "}",
    "",
    "#------------------------------------------------------------------------------",
    "# Add the alarm's own console actions below.",
    "#",
    "# Anything this script prints appears in the alarm's script output.",
    "#",
    "# For example, to write the alarm to a file of your own:",
    "#",
    "#     open(my $log, \">>\", \"alarms.log\") or die \"Cannot open alarms.log: $!\\n\";",
    "#     foreach my $line (@alarm_text)",
    "#     {",
    "#         print $log \"$line\\n\";",
    "#     }",
    "#     close($log);",
    "#",
    "#     print \"Alarm written to alarms.log\\n\";",
    "#",
    "#------------------------------------------------------------------------------",
    "",
    "#------------------------------------------------------------------------------",
    "# End of script.",
    "#------------------------------------------------------------------------------",
};

// The second item, index 1, names the platform, and AgentScriptTemplate overwrites it by that
// index for MVS. Keep it in second place when lines are added or moved. PGM directly followed by
// ENDPGM is an empty CL program, so the script does nothing until the user adds commands between
// them.
constexpr const char* kAS400Lines[] = {
    "/*--------------------------------------------------------------------*/",
    "/* AS/400 program (CL).                                               */",
    "/*--------------------------------------------------------------------*/",
    "/*                                                                    */",
    "/* This script runs on the agent.                                     */",
    "/*                                                                    */",
    "/* To stop the alarm being issued, output {{IGNORE_ALARM}}.           */",
    "/*                                                                    */",
    "/*--------------------------------------------------------------------*/",
    "",
    "             PGM",
    "",
    "             ENDPGM",
};

// Each banner line, the sample print included, opens with "==", so the marker stands in comment
// text alone. A line added to the banner needs the same opening.
constexpr const char* kTandemLines[] = {
    "==------------------------------------------------------------------------------",
    "== Tandem.",
    "==------------------------------------------------------------------------------",
    "==",
    "== This script runs on the agent.",
    "==",
    "== To stop the alarm being issued, output {{IGNORE_ALARM}}:",
    "==",
    "==     print \"{{IGNORE_ALARM}}\\n\";",
    "==",
    "==------------------------------------------------------------------------------",
    "",
    "use strict;",
    "",
    "print \"Agent Script\\n\";",
};

// This is Perl, so the banner uses "#". Because of "use strict", a variable that the user adds
// must be declared: "$count = 1;" stops the script from compiling, while "my $count = 1;" works.
// The marker appears in comments alone, so a new alarm is not stopped by its own template.
constexpr const char* kWindowsLines[] = {
    "#------------------------------------------------------------------------------",
    "# Windows NT script (PERL).",
    "#------------------------------------------------------------------------------",
    "#",
    "# This script runs on the agent.",
    "#",
    "# To stop the alarm being issued, output {{IGNORE_ALARM}}:",
    "#",
    "#     print \"{{IGNORE_ALARM}}\\n\";",
    "#",
    "#------------------------------------------------------------------------------",
    "",
    "use strict;",
    "",
    "print \"Agent Script\\n\";",
};

// The interpreter line has to stay the very first one, because the system looks for "#!" at the
// start of the script and nowhere else. The second line also starts with "#", so a shell that
// reads it takes it as a comment. The sample echo of the marker is commented out as well; without
// the "#" it would print the marker on each run.
constexpr const char* kUNIXLines[] = {
    "#!/bin/ksh -ph",
    "#{{SHELL_LINUX #!/bin/sh",
    "#------------------------------------------------------------------------------",
    "# UNIX Shell script.",
    "#------------------------------------------------------------------------------",
    "#",
    "# This script runs on the agent.",
    "#",
    "# To stop the alarm being issued, output {{IGNORE_ALARM}}:",
    "#",
    "#     echo {{IGNORE_ALARM}}",
    "#",
    "#------------------------------------------------------------------------------",
    "",
    "echo \"Agent Script\"",
    "echo \"============\"",
    "",
    "# Add the alarm's own agent actions below.",
    "",
};

// DCL commands start with "$" and comments with "$!"; a line without the "$" would be taken as
// data for the command before it. "set noverify" comes first because DCL with verification on
// echoes the procedure's lines, comments included. The banner would then put the marker text into
// the output, and RunAgentScript hands that output to ReadMarkers.
constexpr const char* kVMSLines[] = {
    "$ set noverify",
    "$!------------------------------------------------------------------------------",
    "$! VMS command file (DCL).",
    "$!------------------------------------------------------------------------------",
    "$!",
    "$! This script runs on the agent.",
    "$!",
    "$! To stop the alarm being issued, output {{IGNORE_ALARM}}:",
    "$!",
    "$!     write sys$output \"{{IGNORE_ALARM}}\"",
    "$!",
    "$!------------------------------------------------------------------------------",
    "$!",
    "$ write sys$output \"Agent Script\"",
    "$ write sys$output \"============\"",
    "$!",
    "$ exit",
};

// Taking the table by reference to an array lets the compiler deduce N, so the count follows the
// table when lines are added: kAS400Lines has 13 items and gives N = 13. A plain pointer would not
// compile here.
template <std::size_t N> QStringList lines(const char* const (&table)[N])
{
    QStringList result;
    result.reserve(qsizetype(N));
    for (const char* line : table)
        result.append(QString::fromLatin1(line));
    return result;
}

} // namespace alarm_script_templates

// The template's mail block runs when $send_smtp_mail is 1. It checks the addresses and the server
// first and calls die when one is missing, so no mail goes out and the user's own actions further
// down are not reached either. The full and the summary mail are independent, and an alarm with
// both address lists sends two. The summary mail passes the subject as its one message line.
QStringList ClientScriptTemplate()
{
    // The lines use names such as $mail_to and @alarm_text without declaring them, and after "use
    // strict" Perl refuses an undeclared name. BuildAlarmScript declares them with "my", so a
    // rename must be made in both places. The address separator is shared too: lists arrive joined
    // as "ann;bob" and send_mail splits them at ";" into two.
    return alarm_script_templates::lines(alarm_script_templates::kClientLines);
}

// Gives a script for any value of platform, as whatever no case returns for ends at the VMS table.
// The result is a new list on each call.
QStringList AgentScriptTemplate(AgentPlatform platform)
{
    using namespace alarm_script_templates;
    // There is no default label, so a compiler that checks switches over enums can report a
    // platform added later without a case. Until it gets one, such a platform would receive the
    // VMS script.
    switch (platform) {
    case kAS400:
        return lines(kAS400Lines);
    case kMVS: {
        // The AS/400 program under the MVS banner.
        QStringList mvs = lines(kAS400Lines);
        // Index 1 is the banner's title line. The replacement has three more blanks than the
        // AS/400 line, since "MVS" is three characters shorter than "AS/400", and so the closing
        // marks stay in one column. Just this copy changes; the table keeps its AS/400 title.
        mvs[1] = QStringLiteral("/* MVS program (CL).                                                  */");
        return mvs;
    }
    case kTandem:
        return lines(kTandemLines);
    case kWindows:
        return lines(kWindowsLines);
    case kUNIX:
        return lines(kUNIXLines);
    case kVMS:
    // The enum's count is not a platform; it is listed to complete the switch and shares the way
    // out with VMS.
    case kPlatformCount:
        break;
    }
    return lines(kVMSLines);
}

} // namespace tw::alarms
