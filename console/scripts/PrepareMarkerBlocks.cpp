// The marker blocks of CPrepareScriptFiles: blocks between a start and an
// end marker line that a new call replaces in place, so that a script
// prepared once can be refreshed for every agent.
#include "console/scripts/AuthSvrPerlPreamble.h"
#include "console/scripts/BlockText.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptValue.h"

#include "console/base/Clock.h"
#include "console/core/LogFunctions.h"

#include <QRegularExpression>

namespace tw::scripts {
namespace PrepareMarkerBlocks {

using BlockText::quoted;
using BlockText::u;

using Blocks = CPrepareScriptFiles::Blocks;

// The framing lines of a block; `old[script]` leaves out the lines that stand
// outside the markers.
void addStartLines(Blocks& blocks, const QString& marker, const std::array<bool, 6>& old)
{
    using P = CPrepareScriptFiles;
    // A new block opens with "#", the marker and "#". A replaced one opens at the marker, because
    // RemoveBlock cuts from marker to marker and leaves the outer "#" in the script.
    for (int script : { int(P::Windows), int(P::Unix), int(P::Tandem) }) {
        QStringList& lines = blocks[std::size_t(script)];
        if (!old[std::size_t(script)])
            lines << u("#");
        lines << u("#   ") + marker << u("#");
    }
    if (!old[P::Vms])
        blocks[P::Vms] << u("$ set noverify") << u("$ set noon") << u("$!");
    blocks[P::Vms] << u("$!  ") + marker << u("$!");
    if (!old[P::As400])
        blocks[P::As400] << u("/**/");
    blocks[P::As400] << u("/*  ") + marker + u("  */") << u("/**/");
    if (!old[P::Mvs])
        blocks[P::Mvs] << u("/*");
    blocks[P::Mvs] << u("**  ") + marker << u("*/");
}

// Mirrors addStartLines at the other end. Both calls need the same `old`, or the block gains or
// loses an outer line on one side.
void addEndLines(Blocks& blocks, const QString& marker, const std::array<bool, 6>& old)
{
    using P = CPrepareScriptFiles;
    for (int script : { int(P::Windows), int(P::Unix), int(P::Tandem) }) {
        QStringList& lines = blocks[std::size_t(script)];
        lines << u("#") << u("#   ") + marker;
        if (!old[std::size_t(script)])
            lines << u("#");
    }
    blocks[P::Vms] << u("$!") << u("$!  ") + marker;
    if (!old[P::Vms])
        blocks[P::Vms] << u("$!");
    blocks[P::As400] << u("/**/") << u("/*  ") + marker + u("  */");
    if (!old[P::As400])
        blocks[P::As400] << u("/**/") << QString();
    blocks[P::Mvs] << u("/*") << u("**  ") + marker;
    if (!old[P::Mvs])
        blocks[P::Mvs] << u("*/");
}

// Fixed names keep the date text independent of the locale.
const char* const kMonths[12] = { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC" };

// Keeps the lower-cased name up to the first character outside the set: "Anna-Lee" gives
// "user_anna", an empty name "user_". The cut to 30 counts the prefix, which leaves 25 characters
// for the name.
QString userDir(const QString& userName)
{
    static const QString allowed = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz$_");
    QString dir = QStringLiteral("user_");
    for (QChar c : userName.toLower()) {
        if (!allowed.contains(c))
            break;
        dir += c;
    }
    return dir.left(30);
}

// A marker line: the marker alone in a comment line of any of the scripts
// ("#   {{CLIENT_INFO_BLOCK", "$!  ...", "/*  ...  */", "**  ..."), blanks
// around it and the line's indent aside, as the blocks write them and a
// script's author writes an empty pair. A line that holds the marker's text
// among other text (a value, an agent's title) is none.
bool isMarkerLine(const QString& line, const QString& marker)
{
    QStringView rest = QStringView(line).trimmed();
    bool comment = false;
    for (const QStringView opener : { u"#", u"$!", u"/*", u"**" })
        if (rest.startsWith(opener)) {
            rest = rest.mid(opener.size());
            comment = true;
            break;
        }
    if (rest.endsWith(u"*/"))
        rest.chop(2);
    return comment && rest.trimmed() == marker;
}

} // namespace PrepareMarkerBlocks

using namespace PrepareMarkerBlocks;

// Cuts the first start marker, the next end marker after it and the lines between, and returns the
// index where the new block belongs. If either marker is not found, the script stays untouched and
// the result is -1.
qsizetype CPrepareScriptFiles::RemoveBlock(QStringList& script, const QString& startMarker, const QString& endMarker)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < script.size(); ++i)
        if (isMarkerLine(script[i], startMarker)) {
            start = i;
            break;
        }
    if (start < 0)
        return -1;
    for (qsizetype end = start + 1; end < script.size(); ++end)
        if (isMarkerLine(script[end], endMarker)) {
            script.remove(start, end - start + 1);
            return start;
        }
    return -1;
}

void CPrepareScriptFiles::AddJoinedLine(
    QStringList& lines, const QString& prefix, const QString& text, const QString& suffix)
{
    lines.append(prefix + text + suffix);
}

// Names and values pair up by index; the surplus of the longer list is ignored. The markers are
// written even if no pair gets through, so a later call can still find the block.
void CPrepareScriptFiles::AddPrefixVarsBlock(const QStringList& names, const QStringList& values)
{
    static const QRegularExpression variableName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString start = QStringLiteral("{{PREFIX_VARS_BLOCK");
    const QString end = QStringLiteral("}}PREFIX_VARS_BLOCK");
    std::array<qsizetype, ScriptCount> at {};
    std::array<bool, 6> old {};
    for (int s = 0; s < ScriptCount; ++s) {
        at[std::size_t(s)] = RemoveBlock(m_scripts[std::size_t(s)], start, end);
        // A pair found at index 0 has no framing line above it, so it counts as new and gets the
        // outer lines.
        old[std::size_t(s)] = at[std::size_t(s)] > 0;
    }
    Blocks blocks;
    addStartLines(blocks, start, old);
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) {
        const QString& name = names[i];
        // The name goes unquoted into six script languages, so one that fails the pattern, such as
        // "2ND" or "A-B", is dropped together with its value.
        if (!variableName.match(name).hasMatch()) {
            LogError(QStringLiteral("Script variable skipped"),
                QStringList { QStringLiteral("Name .......: %1").arg(name),
                    QStringLiteral("Reason .....: not a variable name") });
            continue;
        }
        // The values come from pre-processing output, which may hold what agents replied.
        CScriptValue value(values[i], ValueOrigin::AgentReply);
        blocks[Windows] << QStringLiteral("my $%1 = %2;").arg(name, quoted(value.GetPerlEscaped()));
        blocks[Unix] << name + QLatin1Char('=') + quoted(value.GetShellQuoted());
        blocks[Vms] << QStringLiteral("$%1 = %2;").arg(name, quoted(value.GetDclQuoted()));
        blocks[As400] << QStringLiteral("%1 = %2;").arg(name, quoted(value.GetClQuoted()));
        blocks[Mvs] << QStringLiteral("%1 = %2;").arg(name, quoted(value.GetMvsText()));
        blocks[Tandem] << name + QLatin1Char('=') + quoted(value.GetTandemText());
    }
    addEndLines(blocks, end, old);
    placeMarkerBlocks(blocks, at, true);
}

// Puts each block at the index RemoveBlock gave, or at the top where that was -1. It may indent
// the As400 lines in the caller's `blocks`.
void CPrepareScriptFiles::placeMarkerBlocks(Blocks& blocks, const std::array<qsizetype, ScriptCount>& at, bool pgmRule)
{
    for (int s = 0; s < ScriptCount; ++s) {
        QStringList& script = m_scripts[std::size_t(s)];
        QStringList& block = blocks[std::size_t(s)];
        qsizetype where = std::max<qsizetype>(0, at[std::size_t(s)]);
        if (s == As400 && pgmRule) {
            // CL declarations must follow the PGM statement, so a PGM line overrides the index.
            // The block takes over its indent: 13 blanks before PGM put 13 before each block line.
            // isMarkerLine trims them, so the next call still finds the block.
            for (qsizetype i = 0; i < script.size(); ++i)
                if (script[i].trimmed().startsWith(QStringLiteral("PGM"))) {
                    const QString indent(script[i].indexOf(QStringLiteral("PGM")), QLatin1Char(' '));
                    for (QString& line : block)
                        line.prepend(indent);
                    where = i + 1;
                    break;
                }
        }
        BlockText::insertLines(script, where, block);
    }
}

// Gathers the values anew at each call and lets addInfoVariables replace the block of the call
// before. The Perl preamble follows once, until Prepare clears m_hasPreamble.
void CPrepareScriptFiles::AddClientInfoBlock(unsigned socketNumber)
{
    const ScriptHostFacts host = m_context.GetHostFacts();
    const QDateTime now = m_context.GetClock().now();
    const QDate date = now.date();
    const QTime time = now.time();
    const auto [seconds, milliseconds] = m_context.TakeMessageIndex();
    const QString user = m_context.GetUserName();
    // The order must match both name lists below, which are joined to it by index. The day is not
    // padded but the time is, as in 5-MAR-2024 07:04:09; 255 seconds and 500 milliseconds become
    // 000000FF-01F4.
    const QStringList values {
        host.firstAddress,
        m_context.GetAuthSvrAddress(),
        QStringLiteral("2.3 %1").arg(m_context.GetBuildNumber()),
        host.computerName,
        QStringLiteral("%1-%2-%3 %4:%5:%6")
            .arg(date.day())
            .arg(QLatin1String(kMonths[date.month() - 1]))
            .arg(date.year())
            .arg(time.hour(), 2, 10, QLatin1Char('0'))
            .arg(time.minute(), 2, 10, QLatin1Char('0'))
            .arg(time.second(), 2, 10, QLatin1Char('0')),
        QStringLiteral("%1-%2")
            .arg(seconds, 8, 16, QLatin1Char('0'))
            .arg(milliseconds, 4, 16, QLatin1Char('0'))
            .toUpper(),
        QString::number(socketNumber),
        user,
        userDir(user),
    };
    addInfoVariables(QStringLiteral("{{CLIENT_INFO_BLOCK"), QStringLiteral("}}CLIENT_INFO_BLOCK"),
        { u("CLIENT_ADDRESS"), u("CLIENT_AUTH_SVR"), u("CLIENT_BUILD"), u("CLIENT_COMPUTER"), u("CLIENT_DATE_TIME"),
            u("CLIENT_MESSAGE_IDX"), u("CLIENT_SOCKET"), u("CLIENT_USERNAME"), u("CLIENT_USER_DIR") },
        { u("CL_ADDRESS"), u("CL_AUTHSVR"), u("CL_V_BUILD"), u("CL_COMPUTR"), u("CL_DATTIME"), u("CL_MSG_IDX"),
            u("CL_SOCKNUM"), u("CL_USRNAME"), u("CL_USR_DIR") },
        values, true);
    // One preamble per run: a later call for the next agent replaces only the
    // marker block above.
    if (!m_hasPreamble) {
        QStringList preamble;
        AddAuthSvrPerlPreamble(m_context, preamble, true, false);
        insertBlocksNtUnixVms(preamble, {}, {});
        m_hasPreamble = true;
    }
}

// Has its own markers, so it can be refreshed without touching the client block. The false leaves
// out `my` and the padding of the name.
void CPrepareScriptFiles::AddServerInfoBlock(const QString& serverName)
{
    addInfoVariables(QStringLiteral("{{SERVER_INFO_BLOCK"), QStringLiteral("}}SERVER_INFO_BLOCK"), { u("SERVER_NAME") },
        { u("SVR_NAME") }, { serverName }, false);
}

// The three lists must be equally long, since `names` alone bounds the loop. as400Names holds
// short forms because a CL variable name has at most 10 characters, and CLIENT_COMPUTER has 15.
void CPrepareScriptFiles::addInfoVariables(const QString& startMarker, const QString& endMarker,
    const QStringList& names, const QStringList& as400Names, const QStringList& values, bool clientBlock)
{
    // A "#!" line works only at the very top, so it is set aside and put back last. It leaves
    // before RemoveBlock runs, so the index found for the Unix script needs no correction.
    QString shell;
    QStringList& unixScript = m_scripts[Unix];
    if (!unixScript.isEmpty() && unixScript.first().startsWith(QStringLiteral("#!")))
        shell = unixScript.takeFirst();

    std::array<qsizetype, ScriptCount> at {};
    std::array<bool, 6> old {};
    for (int s = 0; s < ScriptCount; ++s) {
        at[std::size_t(s)] = RemoveBlock(m_scripts[std::size_t(s)], startMarker, endMarker);
        old[std::size_t(s)] = at[std::size_t(s)] >= 0;
    }
    Blocks blocks;
    addStartLines(blocks, startMarker, old);
    for (qsizetype i = 0; i < names.size(); ++i) {
        CScriptValue value(values[i]);
        // 18 is the length of CLIENT_MESSAGE_IDX, so the equal signs line up; CLIENT_SOCKET gets 5
        // blanks. The Unix line keeps the bare name, as a shell assignment allows no blank there.
        const QString padded = clientBlock ? names[i].leftJustified(18, QLatin1Char(' ')) : names[i];
        blocks[Windows] << (clientBlock ? QStringLiteral("my $%1 = %2;") : QStringLiteral("$%1 = %2;"))
                               .arg(padded, quoted(value.GetPerlEscaped()));
        blocks[Unix] << names[i] + QLatin1Char('=') + quoted(value.GetShellQuoted());
        blocks[Vms] << QStringLiteral("$ %1 = %2").arg(padded, quoted(value.GetDclQuoted()));
        blocks[As400] << BuildClDeclaration(as400Names[i], QString(), -1, value.GetClQuoted());
        blocks[Mvs] << names[i] + QLatin1Char('=') + quoted(value.GetMvsText());
        blocks[Tandem] << names[i] + QLatin1Char('=') + quoted(value.GetTandemText());
    }
    addEndLines(blocks, endMarker, old);
    placeMarkerBlocks(blocks, at, true);
    if (!shell.isEmpty())
        unixScript.prepend(shell);
}

void CPrepareScriptFiles::AddPrefixInfoBlock(const QStringList& lines)
{
    addInfoLines(QStringLiteral("{{PREFIX_INFO_BLOCK"), QStringLiteral("}}PREFIX_INFO_BLOCK"), lines, false);
}

void CPrepareScriptFiles::AddSuffixInfoBlock(const QStringList& lines)
{
    addInfoLines(QStringLiteral("{{SUFFIX_INFO_BLOCK"), QStringLiteral("}}SUFFIX_INFO_BLOCK"), lines, true);
}

// The markers are the first and last lines of these blocks, so RemoveBlock leaves no framing
// behind and no `old` flags are needed.
void CPrepareScriptFiles::addInfoLines(
    const QString& startMarker, const QString& endMarker, const QStringList& lines, bool suffix)
{
    std::array<qsizetype, ScriptCount> at {};
    for (int s = 0; s < ScriptCount; ++s)
        at[std::size_t(s)] = RemoveBlock(m_scripts[std::size_t(s)], startMarker, endMarker);
    // The old block is already gone here, so a call without lines deletes it.
    if (lines.isEmpty())
        return;
    Blocks blocks;
    for (int s : { int(Windows), int(Unix), int(Tandem) })
        blocks[std::size_t(s)] << u("#   ") + startMarker << u("#");
    blocks[Vms] << u("$!  ") + startMarker << u("$!");
    blocks[As400] << u("/*  ") + startMarker + u("  */") << u("/**/");
    blocks[Mvs] << u("/*  ") + startMarker << u("*/");
    for (const QString& line : lines) {
        const bool comment = line.startsWith(QLatin1Char('#'));
        for (int s : { int(Windows), int(Unix), int(Tandem) })
            blocks[std::size_t(s)] << line;
        blocks[Vms] << (comment ? u("$!") + line.mid(1) : line);
        blocks[As400] << (comment ? u("/*") + line.mid(1) + u("*/") : line);
        blocks[Mvs] << (comment ? u("/*") + line.mid(1) + u("*/") : line);
    }
    for (int s : { int(Windows), int(Unix), int(Tandem) })
        blocks[std::size_t(s)] << u("#") << u("#   ") + endMarker;
    blocks[Vms] << u("$!") << u("$!  ") + endMarker;
    blocks[As400] << u("/**/") << u("/*  ") + endMarker + u("  */");
    blocks[Mvs] << u("*/") << u("/*  ") + endMarker;

    // A suffix block moves to the end even if the old one stood higher up, so `at` plays no part.
    if (suffix) {
        for (int s = 0; s < ScriptCount; ++s)
            m_scripts[std::size_t(s)] += blocks[std::size_t(s)];
        return;
    }
    QString shell;
    QStringList& unixScript = m_scripts[Unix];
    // RemoveBlock counted the shell line this time, so the index drops by one when that line is
    // taken out: a block found at 1, right below it, goes to 0.
    if (!unixScript.isEmpty() && unixScript.first().startsWith(QStringLiteral("#!"))) {
        shell = unixScript.takeFirst();
        if (at[Unix] > 0)
            --at[Unix];
    }
    // Without the PGM rule the As400 block returns to its old place or the top, even above PGM.
    placeMarkerBlocks(blocks, at, false);
    if (!shell.isEmpty())
        unixScript.prepend(shell);
}

} // namespace tw::scripts
