// The HTML description of an alarm definition, in the HTML writer's line
// mark-up. Every text that comes from the definition goes through html()
// exactly once where it is inserted; the tags in the format texts are the
// description's own and stay mark-up.

#include "console/alarms/AlarmDefinition.h"

#include "common/text/Escaping.h"
#include "console/alarms/RaiseModeRows.h"
#include "console/core/EnglishDates.h"

namespace tw::alarms {
namespace alarm_description {

QString html(const QString& text)
{
    // Escaping runs first and the tab is replaced afterwards, so the ampersand of the tab's
    // character reference does not itself go through the escaper.
    std::string bytes = text.toStdString();
    text::EscapeHtmlMarkup(bytes);
    // A tab separates the cells of a table row in the writer's line mark-up;
    // as a character reference it stays in its cell and shows the same.
    return QString::fromStdString(bytes).replace(u'\t', QStringLiteral("&#9;"));
}

// "%d-%b-%Y %H:%M" with English month names.
QString reportTime(const QDateTime& now)
{
    return FormatDayMonthYear(now.date()) + QString::asprintf(" %02d:%02d", now.time().hour(), now.time().minute());
}

// Only the values are escaped; `tag` and `after` go in as mark-up and must never hold text from
// the definition. An empty list adds no line.
void addLines(QStringList& lines, const QString& tag, const QStringList& values, const QString& after = {})
{
    for (const QString& value : values)
        lines.append(tag + html(value) + after);
}

// A flag field of a rule line: "1" ticked, "0" not, anything else as it is.
QString flag(const QString& field)
{
    if (field == QLatin1StringView("1"))
        return QStringLiteral("[X]");
    if (field == QLatin1StringView("0"))
        return QStringLiteral("[_]");
    // A rule line that ends early yields an empty field here, which gives an empty cell.
    return html(field);
}

// "HHMM" as "HH:MM".
QString time(const QString& field)
{
    // For example "0830" gives "08" and "30", joined as "08:30".
    return html(field.left(2) + QLatin1Char(':') + field.mid(2, 2));
}

// One table row of a recipient rule line, by its columns: enabled, the
// weekdays Sunday first, From, To, then summary, once and the addresses
// when the rest's third character is a blank, else the rest as addresses.
QString ruleRow(const QString& rule)
{
    // Columns are counted from 0: enabled at 0, weekdays at 2 to 8, From at 10, To at 15, the rest
    // from 20. So "1 0111110 0800 1700 10 ops" gives a ticked enable cell, Monday to Friday
    // ticked, 08:00, 17:00, summary ticked, once unticked and the address "ops".
    QStringList cells { flag(rule.mid(0, 1)) };
    for (int day = 0; day < 7; ++day)
        cells.append(flag(rule.mid(2 + day, 1)));
    cells << time(rule.mid(10, 4)) << time(rule.mid(15, 4));
    const QString rest = rule.mid(20);
    // The size test must come first, as it guards the access to the third character.
    if (rest.size() > 2 && rest[2] == QLatin1Char(' ')) {
        // Unlike flag(), these two cells show every character other than "1" as unticked.
        cells << (rest[0] == QLatin1Char('1') ? QStringLiteral("[X]") : QStringLiteral("[_]"))
              << (rest[1] == QLatin1Char('1') ? QStringLiteral("[X]") : QStringLiteral("[_]")) << html(rest.mid(3));
    } else {
        cells << QStringLiteral("[_]") << QStringLiteral("[_]") << html(rest);
    }
    // Both branches add three cells, so a row has 1 + 7 + 2 + 3 = 13, matching the headings that
    // BuildHtmlDescription writes above the rules.
    return QStringLiteral("{TB}") + cells.join(QLatin1Char('\t'));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace alarm_description

// Replaces the contents of `lines` with the report and returns its line count. The report time
// comes from m_clock, so the alarm needs a valid clock before this is called.
int CAlarmDefinition::BuildHtmlDescription(QStringList& lines) const
{
    using namespace alarm_description;
    lines.clear();
    const QString title = html(m_strTitle);
    // Both values go into a single arg() call, which substitutes them in one pass; a "%2" inside a
    // title is therefore left alone. Chained calls would replace it.
    lines << QStringLiteral("{H1}") + title
          << QStringLiteral("{TX}This is a description of the Tarnwell alarm %1, report created %2.")
                 .arg(title, reportTime(m_clock->now()));

    lines << QStringLiteral("{H2}General") << QStringLiteral("{CO}Level ........: ") + GetLevelName()
          << QStringLiteral("{CO}Auto-cancel ..: ") + yesNo(m_bAutoCancel)
          << QStringLiteral("{CO}Folder .......: ") + html(m_strFolder);
    addLines(lines, QStringLiteral("{CO}ACL ..........: "), m_arrAcl);
    lines << QStringLiteral("{H3}Description");
    addLines(lines, QStringLiteral("{TX}"), m_arrDescription, QStringLiteral("<br>"));
    lines << QStringLiteral("{H3}Comment");
    addLines(lines, QStringLiteral("{TX}"), m_arrComment, QStringLiteral("<br>"));

    lines << QStringLiteral("{H2}Criteria");
    QString raiseName;
    QString raiseText;
    // The raise mode belongs to the whole definition, so its texts are fetched once and repeated
    // below each test.
    alarms::GetRaiseModeTexts(int(m_nRaiseMode), raiseName, raiseText);
    for (int test = 0; test < kTestCount; ++test) {
        const Test& current = m_tests[std::size_t(test)];
        // Empty tests are left out but the numbering is not closed up: criteria at indexes 0 and 3
        // appear as Test 1 and Test 4.
        if (current.criteria.empty())
            continue;
        // The wording depends on the Do and Any bits alone; a test with neither reads as "Do not"
        // and "All".
        lines << QStringLiteral("{H3}Test %1").arg(test + 1)
              << QStringLiteral("{TX}Match entries which <b>%1</b> match <b>%2</b> of the criteria below.")
                     .arg((current.flags & kTestDo) != 0 ? QStringLiteral("Do") : QStringLiteral("Do not"),
                         (current.flags & kTestAny) != 0 ? QStringLiteral("Any") : QStringLiteral("All"))
              << QStringLiteral("{TB}Enable\tDisplay Type\tColumn Title\tType\tMatch\tValue");
        for (const CCriterion& criterion : current.criteria) {
            QString type, column, valueType, match, value;
            criterion.GetTexts(type, column, valueType, match, value);
            // html() has already turned tabs inside the values into references, so the row keeps
            // exactly six cells.
            lines << QStringLiteral("{TB}%1\t%2\t%3\t%4\t%5\t%6")
                         .arg(yesNo(criterion.IsEnabled()), html(type), html(column), html(valueType), html(match),
                             html(value));
        }
        lines << QStringLiteral("{TX}Raise the alarm: <b>%1</b>. An alarm is raised %2")
                     .arg(html(raiseName), html(raiseText));
    }

    lines << QStringLiteral("{H2}Actions") << QStringLiteral("{TX}User Interface") << QStringLiteral("{HT}<ul>");
    // `text` is inserted as mark-up, so callers must escape whatever comes from the definition, as
    // the sound file and SMS items do.
    const auto item = [&lines](bool on, const QString& text) {
        if (on)
            lines << QStringLiteral("{HT}<li>") + text + QStringLiteral("</li>");
    };
    item(m_bArchive, QStringLiteral("Add entry to archive"));
    item(m_bEventLog, QStringLiteral("Add entry to event log"));
    item(m_bLogfile, QStringLiteral("Add entry to logfile"));
    item(m_bPlaySound, QStringLiteral("Play sound file ") + html(m_strSoundFile));
    item(m_bRestoreUserInterface, QStringLiteral("Restore user interface"));
    item(m_bRunClientScript, QStringLiteral("Run script"));
    item(m_bRunClientScript && m_bSmtpMail, QStringLiteral("E-mail (SMTP)"));
    item(m_bMapiMail, QStringLiteral("E-mail (MAPI Client)"));
    item(m_bSms, QStringLiteral("SMS via GSM phone to ") + html(m_strSmsAddress));
    lines << QStringLiteral("{HT}</ul>") << QStringLiteral("{TX}Agent") << QStringLiteral("{HT}<ul>");
    item(m_bRunAgentScript, QStringLiteral("Run script"));
    lines << QStringLiteral("{HT}</ul>");

    lines << QStringLiteral("{H3}Expiration");
    // One number holds both the flag and the minutes; with the flag bit masked off, kExpires | 30
    // prints 30.
    if ((m_nExpiration & kExpires) != 0)
        lines << QStringLiteral("{TX}Error automatically expires after %1 minutes.").arg(m_nExpiration & ~kExpires);
    else
        lines << QStringLiteral("{TX}The error never expires.");
    lines << QStringLiteral("{H3}Repeats");
    // The once flag is tested first and wins when the interval flag is set as well. The interval's
    // minutes are the low 28 bits of the same number.
    if ((m_nRepeats & kRepeatOnce) != 0)
        lines << QStringLiteral("{TX}Alarm never repeats, runs once only.");
    else if ((m_nRepeats & kRepeatInterval) != 0)
        lines << QStringLiteral("{TX}Alarm repeats not more than once every %1 minutes.").arg(m_nRepeats & 0x0FFFFFFF);
    else
        lines << QStringLiteral("{TX}Alarm repeats every time the display is refreshed.");

    lines << QStringLiteral("{H2}E-Mail");
    if (!m_arrMailRules.isEmpty()) {
        lines << QStringLiteral("{TX}Recipients, entry selection = <b>%1</b>.")
                     .arg(m_bMailAllMatching ? QStringLiteral("All matching") : QStringLiteral("First only"))
              << QStringLiteral("{TB}Enable\tSun\tMon\tTue\tWed\tThu\tFri\tSat\tFrom\tTo\tSummary\tOnce\tAddress");
        for (const QString& rule : m_arrMailRules)
            lines << ruleRow(rule);
    } else {
        lines << QStringLiteral("{TX}There are no recipient definitions.");
    }
    lines << QString() << QStringLiteral("{TX}Subject = ") + html(m_strMailSubject) << QString();
    addLines(lines, QStringLiteral("{TX}"), m_arrMailText);

    lines << QStringLiteral("{H2}Displays");
    // An empty list means no restriction, not that the alarm fits no display.
    if (!m_arrDisplays.isEmpty()) {
        lines << QStringLiteral("{TX}The alarm can only be applied to these Tarnwell displays:")
              << QStringLiteral("{TX}<ul>");
        addLines(lines, QStringLiteral("{TX}<li>"), m_arrDisplays, QStringLiteral("</li>"));
        lines << QStringLiteral("{TX}</ul>");
    } else {
        lines << QStringLiteral("{TX}The alarm can be applied to <i>any</i> Tarnwell display.");
    }

    lines << QStringLiteral("{H2}Client Script")
          << QStringLiteral("{TX}This script runs on the Tarnwell Management Console");
    addLines(lines, QStringLiteral("{CO}"), m_arrClientScript);
    lines << QStringLiteral("{H2}Agent Scripts");
    // Sets the order and wording of the headings in the report, independent of the script order in
    // the definition file.
    const std::pair<AgentPlatform, const char*> described[] = {
        { kAS400, "AS/400" },
        { kWindows, "Windows" },
        { kUNIX, "UNIX" },
        { kVMS, "OpenVMS" },
    };
    // The heading is written even when the platform has no script, so the section keeps the same
    // shape for each alarm.
    for (const auto& [platform, heading] : described) {
        lines << QStringLiteral("{H3}") + QLatin1StringView(heading);
        addLines(lines, QStringLiteral("{CO}"), GetAgentScript(platform));
    }
    return int(lines.size());
}

} // namespace tw::alarms
