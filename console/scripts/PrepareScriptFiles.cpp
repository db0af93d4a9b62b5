/*
 * Takes in one script for each of six platforms, adds seal lines where a seal is given, and
 * derives the file names and shell lines that belong to the run. Prepare has to come first,
 * because the name getters, GetCommandFileLines and GetUnixScript build on what it stores. The
 * names are fixed once per run, and each getter adds the caller's index to them. GetUnixScript and
 * GetCommandFileLines return references to members that their next call changes, so a caller that
 * needs two results at once must copy.
 */
#include "console/scripts/PrepareScriptFiles.h"

#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptCuts.h"

namespace tw::scripts {
namespace PrepareScriptFiles {

// Indexes both kFiles and m_names, so the order must match the rows of kFiles: seven groups of
// errors, script and output.
enum FileKind {
    CommandErrors,
    CommandFile,
    CommandOutput,
    ScriptErrors,
    ScriptFile,
    ScriptOutput,
    UnixErrors,
    UnixScript,
    UnixOutput,
    VmsErrors,
    VmsScript,
    VmsOutput,
    As400Errors,
    As400Script,
    As400Output,
    MvsErrors,
    MvsScript,
    MvsOutput,
    TandemErrors,
    TandemScript,
    TandemOutput,
    FileKindCount
};

// Indexes the `bases` array in Prepare.
enum Base { BaseN, BaseA, BaseV };

struct FileRow {
    Base base;
    const char* suffix;
};

constexpr FileRow kFiles[FileKindCount] = {
    { BaseN, "_command_errors.txt" },
    { BaseN, "_command.bat" },
    { BaseN, "_command_output.txt" },
    { BaseN, "_script_errors.txt" },
    { BaseN, "_script.pl" },
    { BaseN, "_script_output.txt" },
    { BaseN, "_script_errors.log" },
    { BaseN, "_script" },
    { BaseN, "_script_output.log" },
    { BaseV, "_script_errors.log;1" },
    { BaseV, "_script.com;1" },
    { BaseV, "_script_output.log;1" },
    { BaseA, ".err" },
    { BaseA, ".txt" },
    { BaseA, ".out" },
    { BaseN, "_script_errors.log" },
    { BaseN, "_script.txt" },
    { BaseN, "_script_output.log" },
    { BaseN, "_script_errors.log" },
    { BaseN, "_script" },
    { BaseN, "_script_output.log" },
};

// OSF1, HP-UX, AIX, IRIX, Linux, SunOS: the order of m_shellLines.
constexpr const char* kShellMarkers[6]
    = { "{{SHELL_OSF1 ", "{{SHELL_HP-UX ", "{{SHELL_AIX ", "{{SHELL_IRIX ", "{{SHELL_LINUX ", "{{SHELL_SUNOS " };

// An empty seal gives a plain copy. Otherwise the start line goes on top, above a "#!" line too.
// commentEnd brings its own blank and is empty where a comment ends with its line.
void addSealLines(
    const QStringList& script, const QString& seal, const char* commentStart, const char* commentEnd, QStringList& out)
{
    out = script;
    if (seal.isEmpty())
        return;
    const QString start = QLatin1String(commentStart);
    const QString end = QLatin1String(commentEnd);
    out.prepend(start + QStringLiteral(" QUENRA-KOR-ProxySeal-v1-START-SEAL=") + seal + end);
    out.append(start + QStringLiteral(" QUENRA-KOR-ProxySeal-v1-END-SEAL") + end);
}

// For the Linux marker, "# {{SHELL_LINUX #!/bin/bash" gives "#!/bin/bash"; the first hit wins.
// Without a hit the result is the script's own "#!" line, or empty if it has none. The search
// starts at the second line.
QString getShellLine(const QStringList& script, const char* marker)
{
    QString out;
    if (script.isEmpty())
        return out;
    if (script.first().startsWith(QStringLiteral("#!")))
        out = script.first();
    const QString key = QLatin1String(marker);
    for (qsizetype i = 1; i < script.size(); ++i) {
        const qsizetype at = script[i].indexOf(key);
        if (at >= 0)
            return script[i].mid(at + key.size()).trimmed();
    }
    return out;
}

// Up to 19 letters and digits of the user's name, in their order.
QString namePart(const QString& userName)
{
    QString part;
    int count = 0;
    // Walks code points, so a letter of two UTF-16 units counts once and is not split.
    for (char32_t c : userName.toUcs4()) {
        if (count == 19)
            break;
        if (!QChar::isLetterOrNumber(c))
            continue;
        part += QString::fromUcs4(&c, 1);
        ++count;
    }
    return part;
}

// Pads to eight hex digits: 0x1A2B gives 00001A2B.
QString tickText(std::uint32_t tick)
{
    return QStringLiteral("%1").arg(tick, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace PrepareScriptFiles

using namespace PrepareScriptFiles;

CPrepareScriptFiles::CPrepareScriptFiles(CScriptContext& context)
    : m_context(context)
{
}

// Overwrites all six scripts, so earlier marker blocks and the preamble vanish. m_hasPreamble must
// be cleared along with them, or the new scripts would get no preamble.
void CPrepareScriptFiles::Prepare(const QStringList& windows, const QStringList& unixScript, const QStringList& vms,
    const QStringList& as400, const QStringList& mvs, const QStringList& tandem, const QString& windowsSeal,
    const QString& unixSeal, const QString& vmsSeal, const QString& as400Seal, const QString& mvsSeal,
    const QString& tandemSeal, const QString& /*title*/)
{
    addSealLines(as400, as400Seal, "/*", " */", m_scripts[As400]);
    addSealLines(mvs, mvsSeal, "/*", " */", m_scripts[Mvs]);
    addSealLines(tandem, tandemSeal, "#", "", m_scripts[Tandem]);
    addSealLines(unixScript, unixSeal, "#", "", m_scripts[Unix]);
    addSealLines(vms, vmsSeal, "$!", "", m_scripts[Vms]);
    addSealLines(windows, windowsSeal, "#", "", m_scripts[Windows]);
    m_hasPreamble = false;
    m_secrets = SecretMask();
    m_perlInputFields.clear();

    m_defaultShell.clear();
    // Reads the argument, not m_scripts[Unix], where a seal line may already stand first. The
    // shell lines are kept apart because GetUnixScript later changes the top of the stored script.
    if (!unixScript.isEmpty() && unixScript.first().startsWith(QStringLiteral("#!")))
        m_defaultShell = unixScript.first();
    for (std::size_t i = 0; i < m_shellLines.size(); ++i)
        m_shellLines[i] = getShellLine(unixScript, kShellMarkers[i]);

    const QString name = namePart(m_context.GetUserName());
    // The order follows enum Base. With 14 characters of the name, "_", 8 hex digits,
    // "_script_output" and an index such as "_1", a Vms name reaches 39 characters, the limit of a
    // traditional OpenVMS file name.
    const QString bases[3]
        = { name + QLatin1Char('_') + tickText(m_context.Tick()), name + QLatin1Char('_') + tickText(m_context.Tick()),
              CutText(name, 14) + QLatin1Char('_') + tickText(m_context.Tick()) };
    for (int kind = 0; kind < FileKindCount; ++kind)
        m_names[std::size_t(kind)] = bases[kFiles[kind].base] + QLatin1String(kFiles[kind].suffix);
}

// Empties the other five scripts and the shell lines, though file names are still built for every
// kind.
void CPrepareScriptFiles::PrepareWindows(const QStringList& windows, const QString& windowsSeal)
{
    Prepare(windows, {}, {}, {}, {}, {}, windowsSeal, {}, {}, {}, {}, {});
}

// The index goes before the first point, so extension and version survive: "A_script.com;1" with 3
// becomes "A_script_3.com;1", and "A_script" becomes "A_script_3".
QString CPrepareScriptFiles::BuildFilename(unsigned index, const QString& name)
{
    const qsizetype point = name.indexOf(QLatin1Char('.'));
    if (point < 0)
        return QStringLiteral("%1_%2").arg(name).arg(index);
    return QStringLiteral("%1_%2%3").arg(name.left(point)).arg(index).arg(name.mid(point));
}

// Serves the getters below, which differ in the kind they pass. The returned reference is `out`
// itself, not a member.
QString& CPrepareScriptFiles::fileName(QString& out, int kind, unsigned index) const
{
    out = BuildFilename(index, m_names[std::size_t(kind)]);
    return out;
}

// clang-format off
QString& CPrepareScriptFiles::GetCommandErrorsFile(QString& out, unsigned index) const { return fileName(out, CommandErrors, index); }
QString& CPrepareScriptFiles::GetCommandFile(QString& out, unsigned index) const { return fileName(out, CommandFile, index); }
QString& CPrepareScriptFiles::GetCommandOutputFile(QString& out, unsigned index) const { return fileName(out, CommandOutput, index); }
QString& CPrepareScriptFiles::GetScriptErrorsFile(QString& out, unsigned index) const { return fileName(out, ScriptErrors, index); }
QString& CPrepareScriptFiles::GetScriptFile(QString& out, unsigned index) const { return fileName(out, ScriptFile, index); }
QString& CPrepareScriptFiles::GetScriptOutputFile(QString& out, unsigned index) const { return fileName(out, ScriptOutput, index); }
QString& CPrepareScriptFiles::GetUnixErrorsFile(QString& out, unsigned index) const { return fileName(out, UnixErrors, index); }
QString& CPrepareScriptFiles::GetUnixScriptFile(QString& out, unsigned index) const { return fileName(out, UnixScript, index); }
QString& CPrepareScriptFiles::GetUnixOutputFile(QString& out, unsigned index) const { return fileName(out, UnixOutput, index); }
QString& CPrepareScriptFiles::GetVmsErrorsFile(QString& out, unsigned index) const { return fileName(out, VmsErrors, index); }
QString& CPrepareScriptFiles::GetVmsScriptFile(QString& out, unsigned index) const { return fileName(out, VmsScript, index); }
QString& CPrepareScriptFiles::GetVmsOutputFile(QString& out, unsigned index) const { return fileName(out, VmsOutput, index); }
QString& CPrepareScriptFiles::GetAs400ErrorsFile(QString& out, unsigned index) const { return fileName(out, As400Errors, index); }
QString& CPrepareScriptFiles::GetAs400ScriptFile(QString& out, unsigned index) const { return fileName(out, As400Script, index); }
QString& CPrepareScriptFiles::GetAs400OutputFile(QString& out, unsigned index) const { return fileName(out, As400Output, index); }
QString& CPrepareScriptFiles::GetMvsErrorsFile(QString& out, unsigned index) const { return fileName(out, MvsErrors, index); }
QString& CPrepareScriptFiles::GetMvsScriptFile(QString& out, unsigned index) const { return fileName(out, MvsScript, index); }
QString& CPrepareScriptFiles::GetMvsOutputFile(QString& out, unsigned index) const { return fileName(out, MvsOutput, index); }
QString& CPrepareScriptFiles::GetTandemErrorsFile(QString& out, unsigned index) const { return fileName(out, TandemErrors, index); }
QString& CPrepareScriptFiles::GetTandemScriptFile(QString& out, unsigned index) const { return fileName(out, TandemScript, index); }
QString& CPrepareScriptFiles::GetTandemOutputFile(QString& out, unsigned index) const { return fileName(out, TandemOutput, index); }
// clang-format on

const QStringList& CPrepareScriptFiles::GetCommandFileLines(unsigned index)
{
    const QString flags = m_context.GetPerlFlags().trimmed();
    QString script;
    QString output;
    QString errors;
    GetScriptFile(script, index);
    GetScriptOutputFile(output, index);
    GetScriptErrorsFile(errors, index);
    // This form of arg() fills the four places in one pass, so a "%2" inside the flags is not
    // taken for a place.
    const QString command = QStringLiteral("QuenraPerl %1 %2 1> %3 2> %4").arg(flags, script, output, errors);

    QStringList& lines = m_commandFile;
    lines = QStringList { QStringLiteral("ECHO OFF"), QStringLiteral("ECHO #"),
        QStringLiteral("ECHO DOS Command file to run the PERL script ") + m_names[ScriptFile], QStringLiteral("ECHO #"),
        QStringLiteral("ECHO Current Directory"), QStringLiteral("ECHO +++++++++++++++++"), QStringLiteral("CD"),
        QStringLiteral("ECHO #"), QStringLiteral("ECHO Clearing the PERL5LIB and PERLLIB paths"),
        QStringLiteral("SET PERL5LIB="), QStringLiteral("SET PERLLIB="), QStringLiteral("ECHO #") };
    if (!flags.isEmpty())
        lines << QStringLiteral("ECHO The additional PERL flags are: ") + flags << QStringLiteral("ECHO #");
    // In quotes, 1> and 2> are printed as text; unquoted they would redirect the ECHO itself.
    lines << QStringLiteral("ECHO PERL Command") << QStringLiteral("ECHO ++++++++++++")
          << QStringLiteral("ECHO \"") + command + QLatin1Char('"') << command << QStringLiteral("ECHO #")
          << QStringLiteral("ECHO Finished");
    return lines;
}

// Swaps the top line of the stored script to suit one kind of Unix. An unlisted subType, or one
// without a shell line, leaves `line` empty, which takes an existing "#!" line off.
const QStringList& CPrepareScriptFiles::GetUnixScript(std::uint32_t subType)
{
    QString line;
    switch (subType) {
    case 0:
    case 0xFFFFFFFFU:
        line = m_defaultShell;
        break;
    // The indexes follow kShellMarkers, not the order of the cases: 0x800 takes the OSF1 entry,
    // 0x1000 the SunOS one.
    case 0x800:
        line = m_shellLines[0];
        break;
    case 0x1000:
        line = m_shellLines[5];
        break;
    case 0x2000:
        line = m_shellLines[1];
        break;
    case 0x4000:
        line = m_shellLines[2];
        break;
    case 0x8000:
        line = m_shellLines[4];
        break;
    case 0x200000:
        line = m_shellLines[3];
        break;
    default:
        break;
    }
    QStringList& script = m_scripts[Unix];
    if (!script.isEmpty() && script.first().startsWith(QStringLiteral("#!"))) {
        if (line.isEmpty())
            script.removeFirst();
        else
            script.first() = line;
    } else if (!line.isEmpty()) {
        // Reached when an earlier call took the line off, or when a seal line or marker block
        // stands first.
        script.prepend(line);
    }
    return script;
}

} // namespace tw::scripts
