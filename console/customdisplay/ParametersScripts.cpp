/*
 * Builds the Perl text for a startup script and a button script, and turns the startup script's
 * output back into changes to fields, current values and a StartupOutcome. Both builders open with
 * commonStart, write their data as Perl assignments and append the caller's script last.
 * AssignFreeFieldCodes belongs before BuildStartupScript, which writes codes as they stand, and
 * before ApplyStartupOutput, which finds fields by code. No state is kept here between calls; the
 * caller's lists carry it.
 */
#include "console/customdisplay/ParametersScripts.h"

#include "console/scripts/AuthSvrPerlPreamble.h"
#include "console/scripts/PerlHeaderLines.h"
#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptValue.h"

#include <algorithm>

namespace tw::customdisplay {

namespace parameters_scripts {

// "my $<prefix><code> = "<value>";" for each pair whose code may be a name.
void addVariables(QStringList& lines, const QString& prefix, const QStringList& codes, const QStringList& values)
{
    // Stops at the shorter list and passes over codes that IsNamePart rejects. Prefix "VALUE_",
    // code "AB" and value "x" give: my $VALUE_AB = "x"; All three texts go into one arg call, so a
    // "%1" inside a value is not taken for a placeholder.
    for (qsizetype i = 0; i < codes.size() && i < values.size(); ++i)
        if (scripts::IsNamePart(codes[i]))
            lines << QStringLiteral("my $%1%2 = \"%3\";").arg(prefix, codes[i], scripts::PerlEscaped(values[i]));
}

// "$WindowField{n}{"key"}" padded so that every "=" stands in one column.
QString windowFieldLine(qsizetype index, const char* key, const QString& value)
{
    const QString name = QStringLiteral("$WindowField{%1}{\"%2\"}").arg(index).arg(QLatin1String(key));
    // "code" gets 11 blanks and "list of values" gets one, so a key has to stay below 15
    // characters to keep a blank before the "=".
    const qsizetype pad = 15 - qsizetype(qstrlen(key));
    return name + QString(pad, QLatin1Char(' ')) + QStringLiteral("= \"%1\";").arg(scripts::PerlEscaped(value));
}

QStringList commonStart(const scripts::CScriptContext& context, const QString& displayTitle)
{
    // The header goes in first; the preamble call is handed the list that already holds it.
    QStringList lines = ParametersScriptHeader(context, displayTitle);
    scripts::AddAuthSvrPerlPreamble(context, lines, false, false);
    return lines;
}

} // namespace parameters_scripts

using namespace parameters_scripts;

// Fills in the "**" codes in place and leaves the other codes alone. Codes are compared whole,
// unlike in AnalyseScripts, so a fixed "XAAB" does not block "AA" here.
void AssignFreeFieldCodes(std::vector<scripts::CInputField>& fields)
{
    QStringList used;
    for (const scripts::CInputField& field : fields)
        used << field.GetCode();
    int next = 0;
    // With the codes "AA", "**", "**", "AC" the two free fields get "AB" and "AD": the counter
    // passes over "AA" for the first and "AC" for the second, and does not go back.
    for (scripts::CInputField& field : fields) {
        if (field.GetCode() != QLatin1String("**"))
            continue;
        QString code;
        do {
            code = QString(QChar(u'A' + next / 26)) + QChar(u'A' + next % 26);
            ++next;
        } while (used.contains(code) && next < 26 * 26);
        field.SetCode(code);
        used << code;
    }
}

QStringList FieldPageNames(const std::vector<scripts::CInputField>& fields)
{
    // The linear search keeps the order of first appearance, which a sorted set would lose: pages
    // "B", "A", "B" give "B", "A".
    QStringList pages;
    for (const scripts::CInputField& field : fields)
        if (!pages.contains(field.GetPage()))
            pages << field.GetPage();
    return pages;
}

bool AsksForLocalAgent(const QStringList& startupScript)
{
    // Looks at the script's own text before it runs, whereas the other "@{{" keywords are looked
    // for in its output by ApplyStartupOutput.
    return std::any_of(startupScript.cbegin(), startupScript.cend(),
        [](const QString& line) { return line.contains(QLatin1String("@{{LOCALHOST")); });
}

QStringList ParametersScriptHeader(const scripts::CScriptContext& context, const QString& displayTitle)
{
    // Only the four comment lines are fixed here; the variables come from KorUserVariables.
    return QStringList { QStringLiteral("#"), QStringLiteral("#"), QStringLiteral("#   KOR User."),
        QStringLiteral("#") }
    + scripts::KorUserVariables(context, displayTitle, true);
}

QStringList BuildStartupScript(const scripts::CScriptContext& context, const StartupScriptInput& input)
{
    QStringList lines = commonStart(context, input.displayTitle);
    // The number shown is the length of the shorter list, where addVariables stops too; codes it
    // passes over are still counted. The agents are joined before escaping, so "A1" and "A2" reach
    // the script as the single string "A1, A2".
    lines << QStringLiteral("#")
          << QStringLiteral("#   Current values (Supplied / Registry) (%1)")
                 .arg(std::min(input.codes.size(), input.values.size()))
          << QStringLiteral("#")
          << QStringLiteral("my $CURRENT_AGENTS = \"%1\";")
                 .arg(scripts::PerlEscaped(input.agents.join(QStringLiteral(", "))));
    addVariables(lines, QStringLiteral("VALUE_"), input.codes, input.values);
    lines << QStringLiteral("#");

    // Without fields no $WindowFields line is written at all, not even one with zero.
    if (!input.fields.empty()) {
        const qsizetype count = qsizetype(input.fields.size());
        lines << QStringLiteral("#") << QStringLiteral("#   Window Definitions (%1)").arg(count) << QStringLiteral("#")
              << QStringLiteral("$WindowFields = %1;").arg(count) << QStringLiteral("#")
              << QStringLiteral("%WindowField = ();") << QStringLiteral("#");
        // The indexes start at 0: two fields give $WindowFields = 2 with the entries 0 and 1.
        for (qsizetype n = 0; n < count; ++n) {
            const scripts::CInputField& field = input.fields[std::size_t(n)];
            lines << windowFieldLine(n, "code", field.GetCode()) << windowFieldLine(n, "comment", field.GetComment())
                  << windowFieldLine(n, "list of values", field.GetListValues())
                  << windowFieldLine(n, "page", field.GetPage()) << windowFieldLine(n, "title", field.GetTitle())
                  << windowFieldLine(n, "value", field.GetValue()) << QStringLiteral("#");
        }
    }

    // Written even when there are no fields, so the script can look up a tag without testing for
    // the hash first. When two fields share a tag, the later assignment wins in Perl.
    lines << QStringLiteral("#") << QStringLiteral("#   Column codes by tag") << QStringLiteral("#")
          << QStringLiteral("my %CodesByTag = ();");
    for (const scripts::CInputField& field : input.fields)
        if (!field.GetTag().isEmpty())
            lines << QStringLiteral("$CodesByTag{\"%1\"} = \"%2\";")
                         .arg(scripts::PerlEscaped(field.GetTag()), scripts::PerlEscaped(field.GetCode()));
    lines << QStringLiteral("#");
    // Must stay last: a Perl "my" variable is visible only to the code after its declaration.
    lines += input.script;
    return lines;
}

// The same opening as the startup script, but the values are named $INPUT_ instead of $VALUE_, and
// agents, window fields and tags are left out.
QStringList BuildButtonScript(const scripts::CScriptContext& context, const QString& displayTitle,
    const QStringList& codes, const QStringList& values, const QStringList& script)
{
    QStringList lines = commonStart(context, displayTitle);
    lines << QStringLiteral("#") << QStringLiteral("#   Input Fields (%1)").arg(std::min(codes.size(), values.size()))
          << QStringLiteral("#");
    addVariables(lines, QStringLiteral("INPUT_"), codes, values);
    lines << QStringLiteral("#");
    lines += script;
    return lines;
}

std::optional<FieldDirective> ReadFieldDirective(const QString& line, bool trimValue)
{
    // The length test has to come first, because at(4) needs a fifth character. isLetter accepts
    // letters beyond A to Z as well.
    if (line.size() < 5 || !line.at(0).isLetter() || !line.at(1).isLetter() || !line.at(2).isSpace()
        || !line.at(4).isSpace())
        return std::nullopt;
    // "AB + red " gives code "AB", operation "+" and value "red", or "red " when not trimmed. A
    // line of exactly five characters gives an empty value.
    const QString value = line.mid(5);
    return FieldDirective { line.left(2), line.at(3), trimValue ? value.trimmed() : value };
}

StartupOutcome ApplyStartupOutput(const QStringList& output, const QString& displayTitle, bool localHost,
    std::vector<scripts::CInputField>& fields, QStringList& codes, QStringList& values)
{
    static constexpr QLatin1String kWindowTitle("@{{WINDOW_TITLE");
    static constexpr QLatin1String kLoadServers("@{{LOAD_SERVERS");
    // The members start out unset or false, so the caller can tell what the output did not ask
    // for.
    StartupOutcome outcome;
    for (const QString& line : output) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(kWindowTitle)) {
            // With the display title "Disks" a title of "Free" becomes "Disks (Free)". A later
            // title line replaces an earlier one.
            const QString title = line.mid(kWindowTitle.size()).trimmed();
            outcome.caption = displayTitle.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(displayTitle, title);
        } else if (line.startsWith(QLatin1String("@{{HEADER_OFF"))) {
            outcome.headerOff = true;
        } else if (line.startsWith(kLoadServers)) {
            // Leaves agents unset, which differs from the empty list that a line without names
            // produces below.
            if (localHost)
                continue;
            QString rest = line.mid(kLoadServers.size());
            while (rest.startsWith(u' '))
                rest.remove(0, 1);
            // The test for empty is needed because splitting an empty string would give a list
            // with one empty name.
            outcome.agents = rest.isEmpty() ? QStringList() : rest.split(u',');
        } else if (line.startsWith(QLatin1String("@{{LOCK_SERVERS"))) {
            // Once set, the lock stays set for the rest of the output.
            outcome.lockAgents = outcome.lockAgents || !localHost;
        } else if (line.startsWith(QLatin1String("@{{OK_OFF"))) {
            outcome.okOff = true;
        } else if (line.startsWith(QLatin1String("&& : "))) {
            // The two lists are parallel and must be emptied together. Position matters: after "AB
            // : 1", "&& : OFF", "AC : 2" only AC with 2 is left. Such a line without "OFF" has no
            // effect.
            if (line.contains(QLatin1String("OFF"))) {
                codes.clear();
                values.clear();
            }
        } else if (const std::optional<FieldDirective> directive = ReadFieldDirective(line, true)) {
            // The first field with the code is taken. A directive for an unknown code is dropped,
            // a ":" preset included.
            const auto field = std::find_if(fields.begin(), fields.end(),
                [&](const scripts::CInputField& each) { return each.GetCode() == directive->code; });
            if (field == fields.end())
                continue;
            switch (directive->operation.unicode()) {
            case '!':
                field->Disable();
                break;
            case '+':
                field->AddListValue(directive->value);
                break;
            case '-':
                field->SetHidden(true);
                break;
            case ':':
                // Code and value are appended as a pair to keep the lists in step. An earlier
                // entry for the same code stays in front of the new one.
                codes << directive->code;
                values << directive->value;
                break;
            case '@':
                field->SetListValues(directive->value);
                break;
            default:
                break;
            }
        }
    }
    return outcome;
}

} // namespace tw::customdisplay
