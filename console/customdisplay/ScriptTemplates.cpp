/*
 * Supplies the starting text for the scripts of displays and menu options. DisplayTemplates and
 * MenuTemplates fill arrays indexed by script kind, mostly through framed, which draws a titled
 * comment box in the syntax of the script's language; short texts come straight from lines. Apart
 * from the help page the texts consist of comments, so the hasCode tests in MenuDefnPrepare.cpp
 * find no code in an unedited menu template. That must stay true when a template is changed.
 */
#include "console/customdisplay/ScriptTemplates.h"

namespace tw::customdisplay {
namespace {

enum class Style { Hash, Dcl, As400, Mvs };

// The columns inside the box, without the comment mark and the side bars.
constexpr int kFrameWidth = 60;

// Reads the literals as Latin-1, so they have to stay within that character set.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList result;
    for (const char* text : texts)
        result.append(QString::fromLatin1(text));
    return result;
}

// A comment block: the title in a box, then the sentences, in the comment
// syntax of the style. `before` lines come first, `after` lines last.
QStringList framed(Style style, const char* title, std::initializer_list<const char*> sentences,
    std::initializer_list<const char*> before = {}, std::initializer_list<const char*> after = {})
{
    // These lines must come before the frame because a "#!" line works only as the very first line
    // of a script.
    QStringList out = lines(before);
    const QString titleText = QString::fromLatin1(title);
    if (style == Style::Hash || style == Style::Dcl) {
        const QString p = QLatin1String(style == Style::Hash ? "#" : "$!");
        const QString border = p + QLatin1Char('+') + QString(kFrameWidth, QLatin1Char('-')) + QLatin1Char('+');
        const QString empty = p + QLatin1Char('|') + QString(kFrameWidth, QLatin1Char(' ')) + QLatin1Char('|');
        // The title line fills the same 60 columns as the border: two blanks after the bar, then
        // the title padded to 58. leftJustified does not cut a longer title, which would push the
        // right bar out.
        out << p << border << empty
            << p + QStringLiteral("|  ") + titleText.leftJustified(kFrameWidth - 2) + QLatin1Char('|') << empty
            << border << p;
        // Each entry becomes one comment line and is not wrapped, so the callers split their
        // sentences by hand.
        for (const char* sentence : sentences)
            out << p + QStringLiteral("   ") + QString::fromLatin1(sentence);
        out << p << p;
    } else {
        // The whole frame is a single block comment here. Its lines begin with "**" as well,
        // because hasCodeMvs judges each line by itself.
        const QString border = QStringLiteral("**  ") + QString(kFrameWidth, QLatin1Char('*'));
        out << QStringLiteral("/*");
        if (style == Style::Mvs)
            out << QStringLiteral("**");
        // The star, the blank, the title padded to 57 and the closing star add up to the 60 stars
        // of the border.
        out << border << QStringLiteral("**  * ") + titleText.leftJustified(kFrameWidth - 3) + QLatin1Char('*')
            << border << QStringLiteral("**");
        for (const char* sentence : sentences)
            out << QStringLiteral("**  ") + QString::fromLatin1(sentence);
        // The counterpart of the extra "**" line below the opening mark; the As400 layout has
        // neither.
        if (style == Style::Mvs)
            out << QStringLiteral("**");
        out << QStringLiteral("*/");
        // This empty line stands outside the comment, which hasCodeAs400 still reports as no code
        // because it trims what is left.
        if (style == Style::As400)
            out << QString();
    }
    out << lines(after);
    return out;
}

// One sentence in two parts, since framed puts each part on its own line.
constexpr auto kAgentSentence1 = "This script runs on the agent. It returns";
constexpr auto kAgentSentence2 = "the values shown in the display window.";
// At namespace scope the array behind the list lives as long as the program, so the list can be
// passed to framed at any later time. All four lines begin with "#" and therefore count as
// comments in hasCodeHash.
const std::initializer_list<const char*> kShellLines { "#!/bin/ksh -ph", "#", "#{{SHELL_LINUX #!/bin/sh", "#" };

} // namespace

// Builds a new array on each call, so a caller may change its copy freely.
std::array<QStringList, DisplayScriptCount> DisplayTemplates()
{
    // An entry that is given no text below stays an empty list.
    std::array<QStringList, DisplayScriptCount> t;
    // The common routines get a plain comment without a box, in the comment syntax of their
    // platform.
    t[CommonAS400] = lines({ "/*", "**", "**  Routines common to all AS/400 menu and agent scripts.", "**", "*/" });
    t[CommonMVS] = lines({ "/*", "**  Routines common to all MVS menu and agent scripts.", "*/" });
    // The "use" line is commented out and has no effect in Perl until its "#" is removed.
    t[CommonNT] = lines({ "#", "#   Routines common to all NT pre-processing, post-processing,",
        "#   menu and agent scripts.", "#", "#use Quenra;" });
    t[CommonTandem] = lines({ "#", "#   Routines common to all Tandem menu and agent scripts.", "#" });
    t[CommonUNIX] = lines({ "#", "#   Routines common to all UNIX menu and agent scripts.", "#" });
    t[CommonVMS] = lines({ "$!", "$!  Routines common to all VMS menu and agent scripts.", "$!" });
    t[MainAS400] = framed(Style::As400, "(Main) AS/400 Agent script",
        { "This script runs on the Quenra AS/400 agent.", "It returns the values shown in the display." });
    t[MainMVS] = framed(Style::Mvs, "(Main) MVS Agent script",
        { "This script runs on the agent. It returns", "the values shown in the display window." });
    // This title is shared by four templates; only the sentences below it tell which script it is
    // and where it runs.
    t[MainNT] = framed(Style::Hash, "Windows NT script (PERL).", { kAgentSentence1, kAgentSentence2 });
    t[PostScript] = framed(Style::Hash, "Windows NT script (PERL).",
        { "This script runs on the client after the", "scripts have run on the agent." });
    t[PreScript] = framed(Style::Hash, "Windows NT script (PERL).",
        { "This script runs on the client before any", "scripts run on the agent." });
    t[StartupScript] = framed(Style::Hash, "Windows NT script (PERL).",
        { "Use this script to set the values displayed in the above",
            "fields. This script runs on the Quenra client (GUI)." });
    t[MainTandem] = framed(Style::Hash, "(Main) Tandem Agent script.", { kAgentSentence1, kAgentSentence2 });
    // The shell lines are passed as "before", so the script opens with "#!/bin/ksh -ph" and the
    // frame follows.
    t[MainUNIX] = framed(Style::Hash, "(Main) UNIX Shell script.", { kAgentSentence1, kAgentSentence2 }, kShellLines);
    t[MainVMS] = framed(Style::Dcl, "VMS command file (DCL).", { kAgentSentence1, kAgentSentence2 });
    return t;
}

// The style chosen for a kind has to match the test AnalyseScripts applies to it. A "#" frame for
// MenuInitVMS, for example, would be taken for code by hasCodeVms and would set m_bHasInitScripts.
std::array<QStringList, MenuScriptCount> MenuTemplates()
{
    std::array<QStringList, MenuScriptCount> t;
    // Filled by index, so the order of the assignments does not matter.
    t[MenuHelp] = lines({ "<body>", "<p>Help text goes here...</p>", "</body>" });
    // ApplyControls skips lines that start with "#", and all lines of this template do, so it
    // changes no fields until it is edited.
    t[MenuControls] = lines(
        { "#++", "#", "#   Control Definitions", "#", "#   This script adds controls to / removes controls from",
            "#   the menu definition.", "#", "#", "#   Each control definition starts FIELD++ and ends FIELD--.",
            "#   By default, the field is added at the end of the list.",
            "#   To add the field at the start of the list replace FIELD--", "#   with START--", "#", "#",
            "#   Additional options (must be at start of line):", "#", "#   REMOVE_ALL         - removes all controls",
            "#   REMOVE_CONTROL XX  - removes control with code XX",
            "#   REMOVE_PAGE <name> - removes all controls on page <name>", "#", "#--" });
    t[MenuFields] = framed(Style::Hash, "(Main) Fields script",
        { "Use this script to set the values displayed in the fields.",
            "This script runs on the Quenra client (GUI) before the",
            "fields window for this menu option is displayed." });
    t[MenuAS400]
        = framed(Style::As400, "(Main) AS/400 Agent script", { "This script runs on the Quenra AS/400 agent." });
    t[MenuMVS] = framed(Style::Mvs, "(Main) MVS Agent script", { "This script runs on the Quenra MVS agent." });
    // The empty braces stand for "before"; without them the "use" line would land above the frame
    // instead of below it.
    t[MenuNT] = framed(Style::Hash, "(Main) Windows NT Agent script", { "This script runs on the Quenra NT agent." },
        {}, { "#use Quenra;" });
    t[MenuPost] = framed(Style::Hash, "(Main) Windows NT post-processing script",
        { "This script runs on the Quenra client (GUI)", "after all scripts have run on the agent." });
    t[MenuPre] = framed(Style::Hash, "(Main) Windows NT pre-processing script",
        { "This script runs on the Quenra client (GUI)", "before any scripts run on the agent." });
    t[MenuTandem]
        = framed(Style::Hash, "(Main) Tandem Agent script", { "This script runs on the Quenra Tandem agent." });
    t[MenuUNIX] = framed(
        Style::Hash, "(Main) UNIX Agent script", { "This script runs on the Quenra UNIX agent." }, kShellLines);
    t[MenuVMS] = framed(Style::Dcl, "(Main) VMS Agent script", { "This script runs on the Quenra VMS agent." });
    t[MenuInitAS400] = framed(Style::As400, "(Main) AS/400 Agent script",
        { "This script runs on the Quenra AS/400 agent", "before the display window values are loaded." });
    // Every line of the Mvs layout starts with a mark that hasCodeMvs passes over, the opening and
    // closing lines included.
    t[MenuInitMVS] = framed(Style::Mvs, "(Initialization) MVS Agent script",
        { "This script runs on the Quenra MVS agent before the", "display window values are loaded." });
    // The "use" line comes last and is still a comment, so hasCodeHash finds no code here.
    t[MenuInitNT] = framed(Style::Hash, "(Initialization) Windows NT Agent script",
        { "This script runs on the Quenra NT agent before the", "display window values are loaded." }, {},
        { "#use Quenra;" });
    t[MenuInitPost] = framed(Style::Hash, "(Initialization) Windows NT post-processing script",
        { "This script runs on the Quenra client (GUI)", "after the initialization script has run on", "the agent." });
    t[MenuInitTandem] = framed(Style::Hash, "(Initialization) Tandem Agent script",
        { "This script runs on the Quenra Tandem agent before the", "display window values are loaded." });
    // Among the initialization templates only this one needs the shell lines on top.
    t[MenuInitUNIX] = framed(Style::Hash, "(Initialization) UNIX Shell script",
        { "This script runs on the Quenra UNIX agent before the", "display window values are loaded." }, kShellLines);
    t[MenuInitVMS] = framed(Style::Dcl, "(Initialization) VMS Agent script",
        { "This script runs on the Quenra VMS agent before the", "display window values are loaded." });
    return t;
}

} // namespace tw::customdisplay
