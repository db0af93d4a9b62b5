/*
 * Adds custom code marker blocks to the scripts of a display, counts, lists, removes or expands
 * them, and gathers them into an include file. Each public operation first sets up the members its
 * mode reads, such as the stamp, the counter or the block positions, then calls ProcessAllScripts.
 * That lists the scripts as getter and setter pairs, hands the lines of each to ProcessScript with
 * the mode, and stores the result back into m_display. Script blocks and include file blocks find
 * each other by the full text of the open line.
 */
#include "console/customdisplay/CustomCodeMacros.h"

#include "console/base/Clock.h"
#include "console/scripts/InputFieldTypes.h"

#include <QDateTime>
#include <QSet>

#include <functional>

namespace tw::customdisplay {
namespace CustomCodeMacros {

// Open and close markers differ just at index 1 and 2, so closedOpenLines and ExpandMacros turn
// one into the other by overwriting those two characters. kStart and kFinish begin with kOpen, so
// such lines also pass IsOpenLine.
const QString kOpen = QStringLiteral("@{{CUSTOM_CODE_");
const QString kClose = QStringLiteral("@}}CUSTOM_CODE_");
const QString kStart = QStringLiteral("@{{CUSTOM_CODE_START");
const QString kFinish = QStringLiteral("@{{CUSTOM_CODE_FINISH");

const char* const kMonths[12] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// "%d-%b-%Y %H:%M:%S" with English month names.
QString dateTimeText(const QDateTime& time)
{
    // The time must be valid: an invalid date reports month 0, which would index before the table.
    // The day gets no leading zero, so 5 March 2024 at 09:07:03 gives "5-Mar-2024 09:07:03".
    const QDate date = time.date();
    return QStringLiteral("%1-%2-%3 %4")
        .arg(date.day())
        .arg(QLatin1String(kMonths[date.month() - 1]))
        .arg(date.year())
        .arg(time.time().toString(QStringLiteral("HH:mm:ss")));
}

QStringList fileHeader(const QString& title, const QString& stamp)
{
    return { QStringLiteral("#++"), QStringLiteral("#"),
        QStringLiteral("#   Custom Code include file for the %1 display.").arg(title), QStringLiteral("#"),
        QStringLiteral("#   This file will not be overwritten when a new module is installed."), QStringLiteral("#"),
        QStringLiteral("#   @{{OVERWRITE_ON_INSTALL=NO"), QStringLiteral("#"),
        QStringLiteral("#   First created: %1").arg(stamp), QStringLiteral("#"), QStringLiteral("#--"), QString() };
}

QStringList sectionHeader(const QString& label, const QString& stamp, const QString& platform)
{
    return { QStringLiteral("#++"), QStringLiteral("#"), QStringLiteral("#   ") + label, QStringLiteral("#"),
        QStringLiteral("#   Added .....: %1").arg(stamp), QStringLiteral("#   Platform ..: %1").arg(platform),
        QStringLiteral("#"), QStringLiteral("#--"), QString() };
}

// For every line: whether it is an open line that its own close line (the
// same text with "@}}") ends further down.
std::vector<bool> closedOpenLines(const QStringList& lines)
{
    // Walking upwards means closeLater holds just the close lines below the current one, so one
    // pass is enough. For open A, open B, close B the result is false, true, false.
    std::vector<bool> closed(std::size_t(lines.size()), false);
    QSet<QString> closeLater;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (CCustomCodeMacros::IsCloseLine(lines[i])) {
            closeLater.insert(lines[i]);
        } else if (CCustomCodeMacros::IsOpenLine(lines[i])) {
            QString close = lines[i];
            close[1] = QLatin1Char('}');
            close[2] = QLatin1Char('}');
            closed[std::size_t(i)] = closeLater.contains(close);
        }
    }
    return closed;
}

// One script of the walk. get and set reach it through the display when they are called; label
// goes to the log and the section header, name into the macro name, platform into the section
// header.
struct Walked {
    QString label;
    QString name;
    QString platform;
    std::function<QStringList()> get;
    std::function<void(const QStringList&)> set;
};

} // namespace CustomCodeMacros

using namespace CustomCodeMacros;

CCustomCodeMacros::CCustomCodeMacros(const CCusDspDef& display, const Clock& clock)
    : m_display(display)
    , m_clock(clock)
{
}

// The test is case-sensitive and starts at the first character, so an indented marker counts as
// ordinary script text.
bool CCustomCodeMacros::IsOpenLine(const QString& line)
{
    return line.startsWith(kOpen);
}

bool CCustomCodeMacros::IsCloseLine(const QString& line)
{
    return line.startsWith(kClose);
}

QString CCustomCodeMacros::MakeStamp(qint64 msSinceEpoch)
{
    // Shift and mask split the seconds into two groups of four hex digits. For 1700000000123 ms
    // the seconds are 0x6553F100 and the rest is 123, giving "6553-F100-007B".
    const auto seconds = static_cast<std::uint32_t>(msSinceEpoch / 1000);
    const auto milliseconds = static_cast<std::uint32_t>(msSinceEpoch % 1000);
    auto hex4 = [](std::uint32_t value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("%1-%2-%3").arg(hex4(seconds >> 16), hex4(seconds & 0xFFFF), hex4(milliseconds));
}

QString CCustomCodeMacros::MakeMacroName(const QString& scriptName, const QString& stamp)
{
    QString name = scriptName + QLatin1Char(' ') + stamp;
    // With the stamp "6553-F100-007B", "Show (all)" first becomes "Show--all--6553-F100-007B" and
    // after the replace "Show-all-6553-F100-007B". Three dashes in a row would come out as two, as
    // replaced text is not scanned again.
    name.remove(QLatin1Char('&'));
    for (QChar& c : name)
        if (c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            c = QLatin1Char('-');
    name.replace(QStringLiteral("--"), QStringLiteral("-"));
    return name;
}

void CCustomCodeMacros::AddMacros(QStringList& log)
{
    // Must be set before the walk, since the Add branch reads it. All blocks added in one run
    // share this stamp; the script name tells them apart.
    m_stamp = MakeStamp(m_clock.now().toMSecsSinceEpoch());
    ProcessAllScripts(Add, log);
}

void CCustomCodeMacros::RemoveMacros(QStringList& log)
{
    ProcessAllScripts(Remove, log);
}

void CCustomCodeMacros::ReportStatus(QStringList& log)
{
    ProcessAllScripts(Status, log);
}

int CCustomCodeMacros::CountMacros()
{
    // Reset so that repeated calls do not add up. Open lines are counted, so a script with a start
    // and a finish block adds 2.
    m_macroCount = 0;
    QStringList scratch;
    ProcessAllScripts(Count, scratch);
    return m_macroCount;
}

void CCustomCodeMacros::BuildIncludeFile(const QString& /*title*/, QStringList& lines, QStringList& log)
{
    m_includeLines = lines;
    // The open lines are noted before anything is appended, so that Collect can tell the blocks
    // the file already has from new ones.
    m_existingOpenLines.clear();
    for (const QString& line : m_includeLines)
        if (IsOpenLine(line))
            m_existingOpenLines.append(line);
    // Here the stamp is a readable date for the headers, not the hex form that AddMacros puts into
    // macro names.
    m_stamp = dateTimeText(m_clock.now());
    if (m_includeLines.isEmpty())
        m_includeLines = fileHeader(m_display.GetTitle(), m_stamp);
    ProcessAllScripts(Collect, log);
    lines = m_includeLines;
}

void CCustomCodeMacros::ExpandMacros(const QStringList& includeLines, QStringList& log)
{
    m_blockLengths.clear();
    m_blockStarts.clear();
    m_sourceIncludeLines = includeLines;
    // Records for each block the index of its first content line and the number of lines before
    // its close line. An open line at index 4 with its close line at 7 gives start 5 and length 2;
    // an empty block gets length 0.
    for (qsizetype i = 0; i < m_sourceIncludeLines.size(); ++i) {
        const QString& line = m_sourceIncludeLines[i];
        if (IsOpenLine(line)) {
            m_blockStarts.insert(line, i + 1);
        } else if (IsCloseLine(line)) {
            QString open = line;
            open[1] = QLatin1Char('{');
            open[2] = QLatin1Char('{');
            const auto start = m_blockStarts.constFind(open);
            if (start != m_blockStarts.cend())
                m_blockLengths.insert(open, i - start.value());
        }
    }
    ProcessAllScripts(Expand, log);
    m_blockLengths.clear();
    m_blockStarts.clear();
}

void CCustomCodeMacros::ProcessAllScripts(Mode mode, QStringList& log)
{
    log << QStringLiteral("Display: %1").arg(m_display.GetTitle()) << QString();
    CCusDspDef& d = m_display;
    const QString windows = QStringLiteral("Windows");
    const QString unixText = QStringLiteral("UNIX");
    const QString vms = QStringLiteral("VMS");
    // The order of this list is also the order of the log and of the sections that Collect appends
    // to the include file.
    std::vector<Walked> walk {
        { QStringLiteral("Startup Script"), QStringLiteral("Startup Script"), windows,
            [&] { return d.GetStartupScript(); }, [&](const QStringList& l) { d.SetStartupScript(l); } },
        { QStringLiteral("Common NT"), QStringLiteral("Common NT"), windows, [&] { return d.GetCommonCodeNT(); },
            [&](const QStringList& l) { d.SetCommonCodeNT(l); } },
        { QStringLiteral("Common UNIX"), QStringLiteral("Common UNIX"), unixText, [&] { return d.GetCommonCodeUNIX(); },
            [&](const QStringList& l) { d.SetCommonCodeUNIX(l); } },
        { QStringLiteral("Common VMS"), QStringLiteral("Common VMS"), vms, [&] { return d.GetCommonCodeVMS(); },
            [&](const QStringList& l) { d.SetCommonCodeVMS(l); } },
        { QStringLiteral("Main Script NT"), QStringLiteral("Main Script NT"), windows,
            [&] { return d.GetMainScriptNT(); }, [&](const QStringList& l) { d.SetMainScriptNT(l); } },
        { QStringLiteral("Main Script UNIX"), QStringLiteral("Main Script UNIX"), unixText,
            [&] { return d.GetMainScriptUNIX(); }, [&](const QStringList& l) { d.SetMainScriptUNIX(l); } },
        { QStringLiteral("Main Script VMS"), QStringLiteral("Main Script VMS"), vms,
            [&] { return d.GetMainScriptVMS(); }, [&](const QStringList& l) { d.SetMainScriptVMS(l); } },
        { QStringLiteral("Main Script Pre"), QStringLiteral("Main Script Pre"), windows,
            [&] { return d.GetPreScript(); }, [&](const QStringList& l) { d.SetPreScript(l); } },
        { QStringLiteral("Main Script Post"), QStringLiteral("Main Script Post"), windows,
            [&] { return d.GetPostScript(); }, [&](const QStringList& l) { d.SetPostScript(l); } },
    };
    struct MenuRow {
        MenuScript kind;
        const char* label;
        const char* name;
        const char* platform;
    };
    // Menu script kinds without a row here, such as the help lines and the AS400, MVS and Tandem
    // scripts, are not touched by the walk.
    static constexpr MenuRow kMenuRows[] = {
        { MenuControls, "Controls", "Script Controls", "Windows" },
        { MenuFields, "Fields", "Script Fields", "Windows" },
        { MenuNT, "NT", "Script NT", "Windows" },
        { MenuPost, "Post", "Script Post", "Windows" },
        { MenuPre, "Pre", "Script Pre", "Windows" },
        { MenuUNIX, "UNIX", "Script UNIX", "UNIX" },
        { MenuVMS, "VMS", "Script VMS", "VMS" },
        { MenuInitNT, "Init NT", "Script Init NT", "Windows" },
        { MenuInitPost, "Init Post", "Script Init Post", "Windows" },
        { MenuInitPre, "Init Pre", "Script Init Pre", "Windows" },
        { MenuInitUNIX, "Init UNIX", "Script Init UNIX", "UNIX" },
        { MenuInitVMS, "Init VMS", "Script Init VMS", "VMS" },
    };
    for (int i = 0; i < d.GetMenuCount(); ++i) {
        const QString title = d.GetMenu(i).GetTitle();
        if (title == QStringLiteral("-"))
            continue;
        const QString labelPrefix = QStringLiteral("Menu: %1, Script: ").arg(title);
        // The two-digit menu index keeps the macro names of options with equal titles apart:
        // option 3 titled "Show" gives "Show 03 Script NT".
        const QString namePrefix
            = QStringLiteral("%1 %2 ").arg(title, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        // The lambdas run after these loops have ended, so i and kind are captured by value. The
        // setter fetches the option anew when it runs, which keeps the scripts of the same option
        // that were stored earlier in the walk.
        for (const MenuRow& row : kMenuRows) {
            walk.push_back({ labelPrefix + QLatin1String(row.label), namePrefix + QLatin1String(row.name),
                QLatin1String(row.platform), [&d, i, kind = row.kind] { return d.GetMenu(i).GetLines(kind); },
                [&d, i, kind = row.kind](const QStringList& l) {
                    CMenuDefn menu = d.GetMenu(i);
                    menu.SetLines(kind, l);
                    d.SetMenu(menu, i);
                } });
        }
        const CMenuDefn& menu = d.GetMenu(i);
        for (int f = 0; f < menu.GetFieldCount(); ++f) {
            const scripts::CInputField& field = menu.GetField(f);
            if (field.GetType() != scripts::CInputFieldTypes::kScriptButton)
                continue;
            // namePrefix ends in a blank and the pattern adds another; MakeMacroName turns the two
            // into one dash, as in "Show-03-Script-Button-AA".
            walk.push_back({ QStringLiteral("Menu: %1, Script Button: %2").arg(title, field.GetTitle()),
                QStringLiteral("%1 Script Button %2").arg(namePrefix, field.GetCode()), windows,
                [&d, i, f] { return d.GetMenu(i).GetField(f).GetScript(); },
                [&d, i, f](const QStringList& l) {
                    CMenuDefn changed = d.GetMenu(i);
                    changed.GetField(f).SetScript(l);
                    d.SetMenu(changed, i);
                } });
        }
    }
    // The result is stored in every mode, Count and Status included, so each branch of
    // ProcessScript must fill it; a branch that left it empty would wipe the script.
    for (const Walked& script : walk) {
        QStringList result;
        ProcessScript(mode, script.label, script.name, script.get(), result, log, script.platform);
        script.set(result);
    }
}

void CCustomCodeMacros::ProcessScript(Mode mode, const QString& label, const QString& name, const QStringList& lines,
    QStringList& result, QStringList& log, const QString& platform)
{
    QString cleanLabel = label;
    cleanLabel.remove(QLatin1Char('&'));
    log << QStringLiteral("  %1").arg(cleanLabel) << QString();
    const auto lineText
        = [](qsizetype i, const QString& line) { return QStringLiteral("    Line %1 ..: %2").arg(i + 1).arg(line); };
    switch (mode) {
    case Add: {
        result = lines;
        bool hasStart = false;
        bool hasFinish = false;
        // The two blocks are looked for separately, so a script that has one of them gets just the
        // missing one, named with the stamp of this run.
        for (const QString& line : lines) {
            if (!hasStart && line.startsWith(kStart)) {
                hasStart = true;
                log << QStringLiteral("    %1 already present").arg(kStart) << QString();
            } else if (!hasFinish && line.startsWith(kFinish)) {
                hasFinish = true;
                log << QStringLiteral("    %1 already present").arg(kFinish) << QString();
            }
        }
        if (hasStart && hasFinish)
            break;
        const QString macro = MakeMacroName(name, m_stamp);
        if (!hasStart) {
            // A "#!" line names the interpreter only while it is the first line, so the start
            // block goes below it: "#!/bin/sh", "ls" becomes "#!/bin/sh", open, close, "ls", with
            // the finish block at the end.
            const qsizetype at = !result.isEmpty() && result.first().startsWith(QStringLiteral("#!")) ? 1 : 0;
            const QString open = QStringLiteral("@{{CUSTOM_CODE_START(%1)").arg(macro);
            const QString close = QStringLiteral("@}}CUSTOM_CODE_START(%1)").arg(macro);
            result.insert(at, open);
            result.insert(at + 1, close);
            log << QStringLiteral("    Add: %1").arg(open) << QStringLiteral("    Add: %1").arg(close) << QString();
        }
        if (!hasFinish) {
            const QString open = QStringLiteral("@{{CUSTOM_CODE_FINISH(%1)").arg(macro);
            const QString close = QStringLiteral("@}}CUSTOM_CODE_FINISH(%1)").arg(macro);
            result << open << close;
            log << QStringLiteral("    Add: %1").arg(open) << QStringLiteral("    Add: %1").arg(close) << QString();
        }
        break;
    }
    case Count:
        result = lines;
        for (const QString& line : lines)
            if (IsOpenLine(line))
                ++m_macroCount;
        break;
    case Collect: {
        result = lines;
        bool headerWritten = false;
        QString open;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (IsOpenLine(line)) {
                log << lineText(i, line);
                open = line;
            } else if (IsCloseLine(line)) {
                log << lineText(i, line) << QString();
                // A block whose open line the include file already had is passed over, which keeps
                // the code written there and avoids a second copy.
                if (m_existingOpenLines.contains(open))
                    continue;
                // Written with the first new block, so a script without new blocks leaves no empty
                // section.
                if (!headerWritten) {
                    m_includeLines += sectionHeader(cleanLabel, m_stamp, platform);
                    headerWritten = true;
                }
                m_includeLines << open << line << QString();
            }
        }
        break;
    }
    case Remove:
    case Expand: {
        result.clear();
        // Worked out beforehand, because an open line without its close line must not switch
        // copying off: the script lines after it would be lost.
        const std::vector<bool> closed = closedOpenLines(lines);
        const QString verb = mode == Remove ? QStringLiteral("Remove") : QStringLiteral("Replace");
        bool copy = true;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (IsOpenLine(line)) {
                if (!closed[std::size_t(i)]) {
                    log << QStringLiteral("    Unclosed, dropped: %1").arg(line);
                    continue;
                }
                log << QStringLiteral("    %1: %2").arg(verb, line);
                copy = false;
                // Include lines go in where the open line stood. The lines a, open, x, close, b
                // become a, b on Remove, and a, p, q, b on Expand when the include block holds p
                // and q. An include block without a close line has a start but no length, hence
                // both lookups; without a match the block expands to nothing.
                if (mode == Expand && m_blockStarts.contains(line) && m_blockLengths.contains(line))
                    result += m_sourceIncludeLines.mid(m_blockStarts.value(line), m_blockLengths.value(line));
            } else if (IsCloseLine(line)) {
                log << QStringLiteral("    %1: %2").arg(verb, line) << QString();
                copy = true;
            } else if (copy) {
                result.append(line);
            }
        }
        break;
    }
    case Status:
        // The lines pass through unchanged for the walk to store; just the markers are logged.
        result = lines;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (IsOpenLine(lines[i]))
                log << lineText(i, lines[i]);
            else if (IsCloseLine(lines[i]))
                log << lineText(i, lines[i]) << QString();
        }
        break;
    }
}

} // namespace tw::customdisplay
