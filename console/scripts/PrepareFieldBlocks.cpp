// The field blocks of CPrepareScriptFiles: one block per platform, in that
// platform's comment and assignment syntax, stacked at the top of each
// prepared script (below the UNIX interpreter line, after the AS/400 PGM line).
#include "console/scripts/BlockText.h"
#include "console/scripts/InputField.h"
#include "console/scripts/InputFieldTypes.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptCuts.h"
#include "console/scripts/ScriptValue.h"

#include <algorithm>

namespace tw::scripts {
namespace PrepareFieldBlocks {

using BlockText::quoted;
using BlockText::u;

using Blocks = CPrepareScriptFiles::Blocks;

// Limit handed to CutPieces for one DCL symbol of a field block. What goes beyond it continues in
// further symbols named with _1, _2 and so on.
constexpr qsizetype kDclPiece = 220;
// Limit for the first symbol of a selected entry, whose value is cut once at most: the whole
// remainder goes into a single _1 symbol.
constexpr qsizetype kDclEntryPiece = 240;
// Counted in code points of the CL-quoted text, not of the raw value. Longer text is cut and
// marked with "...", and those three characters count towards LEN.
constexpr qsizetype kClValueLimit = 900;
constexpr qsizetype kLabelLimit = 100;

// Starts every platform's block, so it must run before anything else is appended. The MVS comment
// is opened and closed here, which is why the MVS field lines added later carry comment marks of
// their own.
void addTemplateLines(Blocks& blocks, const QString& title)
{
    auto add = [&](int script, std::initializer_list<const char*> lines) {
        // The title replaces "@@@" wherever it occurs; lines without the mark pass through
        // unchanged.
        for (const char* line : lines)
            blocks[std::size_t(script)].append(u(line).replace(QStringLiteral("@@@"), title));
    };
    add(CPrepareScriptFiles::Windows, { "#++", "#", "#   Windows", "#", "#   @@@", "#" });
    add(CPrepareScriptFiles::Unix, { "#++", "#", "#   UNIX", "#", "#   @@@", "#" });
    add(CPrepareScriptFiles::Vms, { "$!++", "$!", "$!  @@@", "$!" });
    add(CPrepareScriptFiles::As400, { "/**/", "/*  @@@  */", "/**/" });
    add(CPrepareScriptFiles::Mvs, { "/*", "**", "@@@", "*/" });
    add(CPrepareScriptFiles::Tandem, { "#++", "#", "#   @@@", "#" });
}

// Ends the blocks and must come after the last value line. AS/400 needs only a blank line, because
// each of its comment lines closes itself.
void addClosingLines(Blocks& blocks)
{
    blocks[CPrepareScriptFiles::Windows] << u("#") << u("#--") << u("#");
    blocks[CPrepareScriptFiles::Unix] << u("#") << u("#--") << u("#");
    blocks[CPrepareScriptFiles::Vms] << u("$!") << u("$!--") << u("$!");
    blocks[CPrepareScriptFiles::As400] << QString();
    blocks[CPrepareScriptFiles::Mvs] << QString() << u("/*--*/") << QString();
    blocks[CPrepareScriptFiles::Tandem] << u("#") << u("#--") << u("#");
}

// An AS/400 substitution marker "{{INPUT_xx}}" found in the prepared script.
struct Substitution {
    QString name; // INPUT_xx
    // Index into the AS/400 script as it stands before the block goes in. insertBlocks moves lines
    // down, so the index has to be used before that call.
    qsizetype line;
};

// Looks at the first "{{INPUT_" of each line and accepts it only when exactly two characters stand
// between it and "}}". In "'{{INPUT_AB}}'" the key starts at 1, "}}" is found at 1 + 8 + 2 = 11,
// and the eight characters from 3 give INPUT_AB.
std::vector<Substitution> findSubstitutions(const QStringList& script)
{
    std::vector<Substitution> found;
    const QString key = QStringLiteral("{{INPUT_");
    for (qsizetype i = 0; i < script.size(); ++i) {
        const qsizetype at = script[i].indexOf(key);
        if (at >= 0 && script[i].mid(at + key.size() + 2, 2) == QStringLiteral("}}")
            && script[i].size() >= at + key.size() + 4)
            found.push_back({ script[i].mid(at + 2, 8), i });
    }
    return found;
}

} // namespace PrepareFieldBlocks

using namespace PrepareFieldBlocks;

// Fits a name into the 10 characters a CL variable may have by shortening the prefix, never the
// code. AGENT_DEF_ with NAME leaves room for 6 and gives AGENT_NAME; SERVER_DEF_ with NAME gives
// SERVERNAME.
QString CPrepareScriptFiles::As400Name(const QString& prefix, const QString& code)
{
    // A code longer than 10 would make the room negative, and left() with a negative count returns
    // the whole string; at 0 the prefix is dropped instead.
    const qsizetype room = std::max<qsizetype>(0, 10 - code.size());
    return prefix.left(room) + code;
}

// A negative index declares the plain field, any other an element of a list. INPUT_ with AB and
// index 3 gives INPUT_AB_3; with index 12 the code part grows to five characters and the prefix
// loses its underscore: INPUTAB_12.
QString CPrepareScriptFiles::BuildClDeclaration(
    const QString& prefix, const QString& code, int index, const QString& clValue)
{
    const QString name = index < 0 ? As400Name(prefix, code)
                                   : As400Name(prefix, QStringLiteral("%1_%2").arg(code, QString::number(index)));
    // An empty value becomes one blank, so that LEN is 1 rather than 0 and the declaration still
    // has a character to hold.
    QString value;
    if (clValue.isEmpty())
        value = QStringLiteral(" ");
    else if (CodePointCount(clValue) <= kClValueLimit)
        value = clValue;
    else
        value = clValue.left(CutEnd(clValue, 0, kClValueLimit, QLatin1Char('\''))) + QStringLiteral("...");
    // As400Name leaves a code of more than 10 characters whole, so the name is cut here: USER_
    // with NT_USERNAME is declared as &NT_USERNAM. LEN counts the code points of the text exactly
    // as it is written between the quotes.
    return QStringLiteral("DCL VAR(&%1) TYPE(*CHAR) LEN(%2) VALUE('%3')")
        .arg(name.left(10), QString::number(CodePointCount(value)), value);
}

// The plain form of writeFieldBlock: no lists, values treated as the operator's own, and the
// returned Perl lines dropped.
void CPrepareScriptFiles::AddFieldBlock(const QString& prefix, const QStringList& codes, const QStringList& labels,
    const QStringList& values, const QString& title)
{
    writeFieldBlock(prefix, codes, labels, values, std::vector<bool>(std::size_t(values.size()), false), title, false);
}

void CPrepareScriptFiles::AddInputFields(
    const QStringList& codes, const QStringList& labels, const QStringList& values, ValueOrigin origin)
{
    // The Perl lines of the block are kept as well as inserted. Each call replaces what an earlier
    // one kept, while the blocks in the scripts add up.
    m_perlInputFields = writeFieldBlock(QStringLiteral("INPUT_"), codes, labels, values,
        std::vector<bool>(std::size_t(values.size()), false), QStringLiteral("Input Fields"),
        origin == ValueOrigin::AgentReply);
}

void CPrepareScriptFiles::AddInputFields(const std::vector<CInputField>& fields)
{
    QStringList codes;
    QStringList labels;
    QStringList values;
    for (const CInputField& field : fields) {
        codes.append(field.GetCode());
        labels.append(field.GetTitle());
        values.append(field.GetValue());
        // Password values are registered as secrets here, while the field type is still known; the
        // lists passed on below no longer carry it. The blocks themselves still receive the real
        // value.
        if (CInputFieldTypes::IsPassword(field.GetType()))
            m_secrets.Add(field.GetValue());
    }
    AddInputFields(codes, labels, values);
}

// Fields whose code is in `listCodes` hold several elements separated by line feeds;
// writeFieldBlock turns them into an array in Perl and into a count with numbered variables
// elsewhere.
void CPrepareScriptFiles::AddInputFieldsWithLists(
    const QStringList& listCodes, const QStringList& codes, const QStringList& labels, const QStringList& values)
{
    std::vector<bool> lists;
    // One flag per value, matched by position. A value without a code gets false, and
    // writeFieldBlock leaves such a value out anyway.
    for (qsizetype i = 0; i < values.size(); ++i)
        lists.push_back(i < codes.size() && listCodes.contains(codes[i]));
    m_perlInputFields = writeFieldBlock(
        QStringLiteral("INPUT_"), codes, labels, values, lists, QStringLiteral("Input Fields"), false);
}

void CPrepareScriptFiles::AddStartupFields(
    const QStringList& codes, const QStringList& labels, const QStringList& values)
{
    AddFieldBlock(QStringLiteral("STARTUP_"), codes, labels, values, QStringLiteral("Startup Fields"));
}

void CPrepareScriptFiles::AddOptionalFields(const QStringList& codes, const QStringList& values)
{
    // Without labels the block has no "Field" description lines, only the assignments.
    AddFieldBlock(QStringLiteral("CHECKED_"), codes, {}, values, QStringLiteral("Optional Fields"));
}

void CPrepareScriptFiles::AddEntryFields(const QStringList& codes, const QStringList& labels, const QStringList& values)
{
    // Unlike the startup and optional fields, these values are marked as coming from agents.
    writeFieldBlock(QStringLiteral("ENTRY_"), codes, labels, values, std::vector<bool>(std::size_t(values.size())),
        QStringLiteral("Entry Fields"), true);
}

void CPrepareScriptFiles::AddUserInfo(bool verbose)
{
    const ScriptHostFacts host = m_context.GetHostFacts();
    // Codes, labels and values are matched by position, so a new entry must go into all three
    // lists at the same place.
    AddFieldBlock(QStringLiteral("USER_"),
        { u("NT_USERNAME"), u("NT_COMPUTER"), u("QUENRA_USERNAME"), u("DISPLAY_VERBOSE") },
        { u("Windows NT username"), u("Windows NT computer name"), u("QUENRA username"), u("Verbose display option") },
        { host.userName, host.computerName, m_context.GetUserName(), verbose ? u("1") : u("0") },
        QStringLiteral("Current user information"));
}

// Writes the same five values under two prefixes, so scripts can use either set of names. Each
// block goes in above the earlier ones, so the SERVER_DEF_ block ends up over the AGENT_DEF_
// block.
void CPrepareScriptFiles::AddAgentDefinition(const QString& title, const QString& description, const QString& address,
    const QString& port, const QString& contextText)
{
    const QStringList codes { u("NAME"), u("DESC"), u("ADDR"), u("PORT"), u("CNTX") };
    const QStringList labels { u("Agent name - from definition"), u("Agent description - from definition"),
        u("Agent address - from definition"), u("Agent port - from definition"),
        u("Agent context - from optional script(s)") };
    const QStringList values { title, description, address, port, contextText };
    const std::vector<bool> noLists(5, false);
    // The context text comes from pre-processing output, which may hold what agents replied.
    writeFieldBlock(QStringLiteral("AGENT_DEF_"), codes, labels, values, noLists,
        QStringLiteral("Agent Definition (new style)"), true);
    writeFieldBlock(QStringLiteral("SERVER_DEF_"), codes, labels, values, noLists,
        QStringLiteral("Agent Definition (old style)"), true);
}

void CPrepareScriptFiles::AddAgentFilenames(const QString& input, const QString& output, const QString& errors)
{
    AddFieldBlock(QStringLiteral("AGENT_FILENAME_"), { u("INP"), u("OUT"), u("ERR") },
        { u("Input filename"), u("Output filename"), u("Error filename") }, { input, output, errors },
        QStringLiteral("Agent filenames"));
}

// Builds one block per platform in a fixed order: heading, field descriptions, values, closing
// lines, then insertion into the scripts. Descriptions stop at the shorter of labels and codes,
// assignments at the shorter of values and codes. Returns the Perl block for callers that keep it.
QStringList CPrepareScriptFiles::writeFieldBlock(const QString& prefix, const QStringList& codes,
    const QStringList& labels, const QStringList& values, const std::vector<bool>& listFlags, const QString& title,
    bool fromAgents)
{
    Blocks blocks;
    addTemplateLines(blocks, title);
    // Markers are collected before the block is inserted, while their line numbers still hold.
    // Only the AS/400 script is searched for them.
    std::vector<Substitution> substitutions = findSubstitutions(m_scripts[As400]);

    qsizetype longest = 0;
    // Only codes that have a label count, since only they get a description line.
    for (qsizetype i = 0; i < labels.size() && i < codes.size(); ++i)
        longest = std::max(longest, codes[i].size());
    for (qsizetype i = 0; i < labels.size() && i < codes.size(); ++i) {
        QString text = codes[i] + QLatin1Char(' ');
        // Dots fill up to the longest code plus 3, so the colons line up. With codes AB and ABCDE
        // every text is 8 characters long before its colon: "AB ....." and "ABCDE ..".
        while (text.size() < longest + 3)
            text += QLatin1Char('.');
        text += QLatin1Char(':');
        // The label is cut before the quotes go round it, so the closing quote is never lost.
        const QString label = quoted(CutText(labels[i], kLabelLimit));
        blocks[Windows] << QStringLiteral("#   Field %1 %2").arg(text, label);
        blocks[Unix] << QStringLiteral("#   Field %1 %2").arg(text, label);
        blocks[Vms] << QStringLiteral("$!  Field %1 %2").arg(text, label);
        blocks[As400] << QStringLiteral("/*  Field %1 %2  */").arg(text, label);
        blocks[Mvs] << QStringLiteral("/*  Field %1 %2  */").arg(text, label);
        blocks[Tandem] << QStringLiteral("#  Field %1 %2").arg(text, label);
    }
    blocks[Windows] << u("#");
    blocks[Unix] << u("#");
    blocks[Vms] << u("$!");
    blocks[As400] << u("/**/");
    blocks[Mvs] << QString();
    blocks[Tandem] << QString();

    // The origin travels with each value into CScriptValue, which produces the text for every
    // platform.
    const ValueOrigin origin = fromAgents ? ValueOrigin::AgentReply : ValueOrigin::Operator;
    for (qsizetype i = 0; i < values.size() && i < codes.size(); ++i) {
        const QString name = prefix + codes[i];
        const bool isList = std::size_t(i) < listFlags.size() && listFlags[std::size_t(i)];
        if (!isList) {
            CScriptValue value(values[i], origin);
            blocks[Windows] << QStringLiteral("my $%1 = %2;").arg(name, quoted(value.GetPerlEscaped()));
            blocks[Unix] << name + QLatin1Char('=') + quoted(value.GetShellQuoted());
            // The cut is made on the quoted text, and the quote character is passed along for
            // CutPieces to take into account. At least one piece must come back, even for an empty
            // value, because first() is taken unchecked.
            const QStringList pieces = CutPieces(value.GetDclQuoted(), kDclPiece, QLatin1Char('"'));
            blocks[Vms] << QStringLiteral("$ %1 == %2").arg(name, quoted(pieces.first()));
            // Further pieces are numbered from 1. A value of 500 plain characters fills NAME and
            // NAME_1 with 220 each and NAME_2 with 60; a script joins them in that order. "=="
            // makes the symbols global.
            for (qsizetype k = 1; k < pieces.size(); ++k)
                blocks[Vms] << QStringLiteral("$ %1_%2 == %3").arg(name, QString::number(k), quoted(pieces[k]));
            const QString as400 = As400Name(prefix, codes[i]);
            // Compared by the shortened AS/400 name, the form the marker uses; a match needs a
            // name of eight characters, such as INPUT_ with a two-character code.
            const bool substituted = std::any_of(
                substitutions.begin(), substitutions.end(), [&](const Substitution& s) { return s.name == as400; });
            if (substituted) {
                // A substituted field is not declared, so the script cannot refer to it as a CL
                // variable; this comment shows where its value went.
                blocks[As400] << QStringLiteral("/*  %1 substituted directly into script */").arg(as400);
                const QString marker = QStringLiteral("{{") + as400 + QStringLiteral("}}");
                for (const Substitution& s : substitutions)
                    if (s.name == as400) {
                        // The line is changed in place in the script itself. No quotes are added
                        // around the value, unlike in a declaration, so the script has to supply
                        // them around the marker; the length limit of declarations does not apply
                        // either.
                        QString& line = m_scripts[As400][s.line];
                        const qsizetype at = line.indexOf(marker);
                        // When a code occurs twice, the first value has already taken the marker's
                        // place; the second finds none and leaves the line alone.
                        if (at >= 0)
                            line = line.left(at) + value.GetClQuoted() + line.mid(at + marker.size());
                    }
            } else {
                blocks[As400] << BuildClDeclaration(prefix, codes[i], -1, value.GetClQuoted());
            }
            blocks[Mvs] << name + QLatin1Char('=') + quoted(value.GetMvsText());
            blocks[Tandem] << name + QLatin1Char('=') + quoted(value.GetTandemText());
            continue;
        }
        // Empty elements are kept: an empty value is a list of one empty element, and "a", a line
        // feed and "b" give two. The count is therefore at least 1.
        const QStringList elements = values[i].split(QLatin1Char('\n'));
        const auto n = unsigned(elements.size());
        // Perl gets a real array, so it needs no count. The others get the count under the field's
        // own name and the elements as NAME_0, NAME_1 and so on.
        blocks[Windows] << QStringLiteral("my @%1 = ();").arg(name);
        blocks[Unix] << QStringLiteral("%1=%2").arg(name, QString::number(n));
        blocks[Vms] << QStringLiteral("$ %1 == %2").arg(name, QString::number(n));
        blocks[As400] << BuildClDeclaration(prefix, codes[i], -1, QString::number(n));
        blocks[Mvs] << QStringLiteral("%1=%2").arg(name, QString::number(n));
        blocks[Tandem] << QStringLiteral("%1=%2").arg(name, QString::number(n));
        for (qsizetype k = 0; k < elements.size(); ++k) {
            CScriptValue value(elements[k], origin);
            const QString element = QStringLiteral("%1_%2").arg(name, QString::number(k));
            blocks[Windows] << QStringLiteral("push(@%1, %2);").arg(name, quoted(value.GetPerlEscaped()));
            blocks[Unix] << element + QLatin1Char('=') + quoted(value.GetShellQuoted());
            const QStringList pieces = CutPieces(value.GetDclQuoted(), kDclPiece, QLatin1Char('"'));
            blocks[Vms] << QStringLiteral("$ %1 == %2").arg(element, quoted(pieces.first()));
            // Continuations add a second number: the rest of element 0 is in NAME_0_1, then
            // NAME_0_2.
            for (qsizetype p = 1; p < pieces.size(); ++p)
                blocks[Vms] << QStringLiteral("$ %1_%2 == %3").arg(element, QString::number(p), quoted(pieces[p]));
            blocks[As400] << BuildClDeclaration(prefix, codes[i], int(k), value.GetClQuoted());
            blocks[Mvs] << element + QLatin1Char('=') + quoted(value.GetMvsText());
            blocks[Tandem] << element + QLatin1Char('=') + quoted(value.GetTandemText());
        }
    }
    addClosingLines(blocks);
    // Copied before insertion, because insertBlocks works on the blocks in place.
    QStringList windows = blocks[Windows];
    insertBlocks(blocks);
    return windows;
}

// `values` holds the selected rows one after another, with one value per code in each row. The
// names carry code and row, counted from 0: SEL_AB_0 is the first row's AB.
void CPrepareScriptFiles::AddSelectedEntries(const QStringList& codes, const QStringList& values)
{
    Blocks blocks;
    addTemplateLines(blocks, QStringLiteral("Selected Entries"));
    blocks[As400] << u("*/");
    // No codes means no rows, which also avoids a division by zero. An incomplete last row is left
    // out: 7 values for 3 codes make 2 rows.
    const qsizetype rows = codes.isEmpty() ? 0 : values.size() / codes.size();
    for (qsizetype r = 0; r < rows; ++r)
        for (qsizetype c = 0; c < codes.size(); ++c) {
            CScriptValue value(values[r * codes.size() + c], ValueOrigin::AgentReply);
            const QString name = QStringLiteral("SEL_%1_%2").arg(codes[c], QString::number(r));
            blocks[Windows] << QStringLiteral("$%1 = %2;").arg(name, quoted(value.GetPerlEscaped()));
            blocks[Unix] << name + QLatin1Char('=') + quoted(value.GetShellQuoted());
            const QString& dcl = value.GetDclQuoted();
            // For 300 plain characters the first symbol takes 240 and the _1 symbol the other 60;
            // up to 240 there is no _1 symbol at all.
            const qsizetype cut = CutEnd(dcl, 0, kDclEntryPiece, QLatin1Char('"'));
            blocks[Vms] << QStringLiteral("$ %1 == %2").arg(name, quoted(dcl.left(cut)));
            if (cut < dcl.size())
                blocks[Vms] << QStringLiteral("$ %1_1 == %2").arg(name, quoted(dcl.mid(cut)));
            blocks[As400] << name + QLatin1Char('=') + quoted(value.GetClQuoted());
            blocks[Mvs] << name + QLatin1Char('=') + quoted(value.GetMvsText());
            blocks[Tandem] << name + QLatin1Char('=') + quoted(value.GetTandemText());
        }
    addClosingLines(blocks);
    insertBlocks(blocks);
}

// Unlike the field blocks, the names are fixed (expServer, expFileCount, expFiles), and the
// heading is closed before the values start.
void CPrepareScriptFiles::AddExplorerFiles(const QString& server, const QStringList& files)
{
    Blocks blocks;
    for (int script : { int(Windows), int(Tandem), int(Unix) })
        blocks[std::size_t(script)] << u("#++") << u("#") << u("#   Current server, directory and selected files.")
                                    << u("#") << u("#--") << u("#");
    blocks[Vms] << u("$!++") << u("$!") << u("$!  Current server, directory and selected files.") << u("$!")
                << u("$!--") << u("$!");
    const QString stars(48, QLatin1Char('*'));
    // One comment spans the whole heading: the slash before the first row of stars opens it and
    // the slash after the last row closes it, so the lines between need no marks of their own.
    for (int script : { int(As400), int(Mvs) })
        blocks[std::size_t(script)] << QLatin1Char('/') + stars << u("**")
                                    << u("**  Current server, directory and selected files.") << u("**")
                                    << stars + QLatin1Char('/') << QString();
    CScriptValue serverValue(server, ValueOrigin::AgentReply);
    const auto n = int(files.size());
    blocks[Windows] << QStringLiteral("$expServer    = %1;").arg(quoted(serverValue.GetPerlEscaped()))
                    << QStringLiteral("$expFileCount = %1;").arg(n) << u("@expFiles     = ();") << u("#");
    blocks[Unix] << QStringLiteral("expServer=%1").arg(quoted(serverValue.GetShellQuoted()))
                 << QStringLiteral("expFileCount=%1").arg(n) << u("#");
    // A single "=" makes local symbols here, where the field blocks make global ones. The values
    // are written in one piece.
    blocks[Vms] << QStringLiteral("$ expServer    = %1").arg(quoted(serverValue.GetDclQuoted()))
                << QStringLiteral("$ expFileCount = %1").arg(n) << u("$!");
    blocks[As400] << QStringLiteral("expServer=%1").arg(quoted(serverValue.GetClQuoted()))
                  << QStringLiteral("expFileCount=%1").arg(n) << QString();
    blocks[Mvs] << QStringLiteral("expServer=%1").arg(quoted(serverValue.GetMvsText()))
                << QStringLiteral("expFileCount=%1").arg(n) << QString();
    blocks[Tandem] << QStringLiteral("expServer=%1").arg(quoted(serverValue.GetTandemText()))
                   << QStringLiteral("expFileCount=%1").arg(n) << u("#");
    // Elements are numbered from 0, so the last one is expFiles_<count - 1>. In Perl they are
    // pushed in the same order and keep the same index.
    for (int i = 0; i < n; ++i) {
        CScriptValue file(files[i], ValueOrigin::AgentReply);
        blocks[Windows] << QStringLiteral("push(@expFiles, %1);").arg(quoted(file.GetPerlEscaped()));
        blocks[Unix] << QStringLiteral("expFiles_%1=%2").arg(i).arg(quoted(file.GetShellQuoted()));
        blocks[Vms] << QStringLiteral("$ expFiles_%1 = %2").arg(i).arg(quoted(file.GetDclQuoted()));
        blocks[As400] << QStringLiteral("expFiles_%1=%2").arg(i).arg(quoted(file.GetClQuoted()));
        blocks[Mvs] << QStringLiteral("expFiles_%1=%2").arg(i).arg(quoted(file.GetMvsText()));
        blocks[Tandem] << QStringLiteral("expFiles_%1=%2").arg(i).arg(quoted(file.GetTandemText()));
    }
    blocks[Windows] << u("#");
    blocks[Unix] << u("#");
    blocks[Vms] << u("$!");
    blocks[As400] << QString();
    blocks[Mvs] << QString();
    blocks[Tandem] << u("#");
    insertBlocks(blocks);
}

// Fills the Windows script only. The keys form a list of their own, while names, types and values
// are parallel arrays with one entry per value.
void CPrepareScriptFiles::AddRegistryValues(const QString& server, const QStringList& keys, const QStringList& names,
    const QStringList& types, const QStringList& values)
{
    auto perl
        = [](const QString& text) { return quoted(CScriptValue(text, ValueOrigin::AgentReply).GetPerlEscaped()); };
    QStringList lines { u("#++"), u("#"), u("#   Current server, key and selected values."), u("#"), u("#--"), u("#"),
        QStringLiteral("$expServer     = %1;").arg(perl(server)),
        QStringLiteral("$expKeyCount   = %1;").arg(keys.size()),
        QStringLiteral("$expValueCount = %1;").arg(values.size()), u("@expKeys       = ();"), u("@expNames      = ();"),
        u("@expTypes      = ();"), u("@expValues     = ();"), u("#") };
    for (const QString& key : keys)
        lines << QStringLiteral("push(@expKeys, %1);").arg(perl(key));
    lines << u("#");
    for (qsizetype i = 0; i < values.size(); ++i) {
        // value(i) yields an empty string past the end of a list, so a short list of names or
        // types still leaves the three arrays equally long.
        lines << QStringLiteral("push(@expNames,  %1);").arg(perl(names.value(i)))
              << QStringLiteral("push(@expTypes,  %1);").arg(perl(types.value(i)))
              << QStringLiteral("push(@expValues, %1);").arg(perl(values[i])) << u("#");
    }
    insertBlocksNtUnixVms(lines, {}, {});
}

// Puts a finished block at the top of each script while keeping the lines that must stay first.
// Every call inserts above the earlier blocks, so they stand in the reverse order of the calls.
void CPrepareScriptFiles::insertBlocks(Blocks& blocks)
{
    QString shell;
    // The "#!" line works only as the very first line, so it is taken off here and put back once
    // the block is in.
    QStringList& unixScript = m_scripts[Unix];
    if (!unixScript.isEmpty() && unixScript.first().startsWith(QStringLiteral("#!")))
        shell = unixScript.takeFirst();

    // Takes off the two lines that an earlier call put on top, in the order they stand there.
    // Otherwise every further block would leave another pair in the middle of the script.
    QStringList& vms = m_scripts[Vms];
    if (!vms.isEmpty() && vms.first().contains(QStringLiteral("$ set noverify")))
        vms.removeFirst();
    if (!vms.isEmpty() && vms.first().contains(QStringLiteral("$ set noon")))
        vms.removeFirst();

    QStringList& as400 = m_scripts[As400];
    qsizetype pgm = -1;
    // Stops at the first line that starts with PGM after any blanks, with or without parameters
    // behind it.
    for (qsizetype i = 0; i < as400.size() && pgm < 0; ++i)
        if (as400[i].trimmed().startsWith(QStringLiteral("PGM")))
            pgm = i;
    if (pgm >= 0) {
        // The block is indented to the column of PGM: with three blanks before PGM, every line
        // gets three.
        const QString indent(as400[pgm].indexOf(QStringLiteral("PGM")), QLatin1Char(' '));
        for (QString& line : blocks[As400])
            line.prepend(indent);
        // CL declarations have to follow the PGM statement, so the block goes directly below it. A
        // script without PGM gets the block on top, not indented.
        BlockText::insertLines(as400, pgm + 1, blocks[As400]);
    } else {
        as400 = blocks[As400] + as400;
    }

    for (int script : { int(Mvs), int(Windows), int(Tandem), int(Unix), int(Vms) })
        BlockText::insertLines(m_scripts[std::size_t(script)], 0, blocks[std::size_t(script)]);

    // Prepended in reverse, so that "set noverify" comes first and "set noon" second, as the
    // removal above expects. Both are added even when the VMS block is empty.
    vms.prepend(QStringLiteral("$ set noon"));
    vms.prepend(QStringLiteral("$ set noverify"));
    if (!shell.isEmpty())
        unixScript.prepend(shell);
}

// The AS/400, MVS and Tandem blocks stay empty, so those scripts gain no lines. An empty list does
// the same for any of the three platforms given here, apart from the two VMS lines insertBlocks
// sets.
void CPrepareScriptFiles::insertBlocksNtUnixVms(QStringList windows, QStringList unixScript, QStringList vms)
{
    Blocks blocks;
    blocks[Windows] = std::move(windows);
    blocks[Unix] = std::move(unixScript);
    blocks[Vms] = std::move(vms);
    insertBlocks(blocks);
}

} // namespace tw::scripts
