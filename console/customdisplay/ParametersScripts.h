#pragma once
// What the "Parameters" dialog of a custom display (CParametersDlg) works out
// without windows: the codes of "**" fields, the pages, the two local Perl
// scripts it runs (the display's startup script, a script button's script)
// and what their output asks of the dialog. Pure: the dialog applies the
// results. Every value written into a script is in its Perl-escaped form
// (CScriptValue); a code becomes part of a variable name ($VALUE_xx,
// $INPUT_xx) only when it is made of letters, digits and "_".

#include "console/scripts/InputField.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tw::scripts {
class CScriptContext;
}

namespace tw::customdisplay {

// Gives every field coded "**" the next two-letter code no field has:
// "AA", "AB", ... "AZ", "BA", ..., one counter for all of them.
void AssignFreeFieldCodes(std::vector<scripts::CInputField>& fields);
// The page names of the fields in field order, each once (an empty name is
// a page too).
QStringList FieldPageNames(const std::vector<scripts::CInputField>& fields);
// Whether a line of the startup script holds "@{{LOCALHOST" (a comment too).
bool AsksForLocalAgent(const QStringList& startupScript);

// The twelve lines both scripts begin with: the authorization server's
// address and port, the display title, the release and build, the
// console's operating-system user and computer, and the logged-on user.
QStringList ParametersScriptHeader(const scripts::CScriptContext& context, const QString& displayTitle);

// What the startup script is told.
struct StartupScriptInput {
    QString displayTitle;
    QStringList agents; // the selection, in order
    QStringList codes; // the current values: supplied, or stored ones
    QStringList values;
    std::vector<scripts::CInputField> fields; // the window fields
    QStringList script; // the display's startup script
};
// The header, the authorization-server preamble, the current values and the
// selection, the window fields (when there are any), the field codes by
// tag, then the script. The include markers are the caller's to replace.
QStringList BuildStartupScript(const scripts::CScriptContext& context, const StartupScriptInput& input);
// The header, the preamble, one $INPUT_ line per field value, then the
// script button's lines.
QStringList BuildButtonScript(const scripts::CScriptContext& context, const QString& displayTitle,
    const QStringList& codes, const QStringList& values, const QStringList& script);

// An output line "XX o value": two letters (the field code), a white-space
// character, the operation character, a white-space character, then the
// value from the sixth character on; at least five characters. Nothing for
// any other line.
struct FieldDirective {
    QString code;
    QChar operation;
    QString value;
};
std::optional<FieldDirective> ReadFieldDirective(const QString& line, bool trimValue);

// What the startup script's output asked of the dialog itself.
struct StartupOutcome {
    std::optional<QString> caption; // "@{{WINDOW_TITLE", with the display title
    bool headerOff = false; // "@{{HEADER_OFF"
    std::optional<QStringList> agents; // "@{{LOAD_SERVERS"
    bool lockAgents = false; // "@{{LOCK_SERVERS"
    bool okOff = false; // "@{{OK_OFF"
};
// The output's first pass, in line order: empty and "#" lines are skipped;
// "&& : " lines holding "OFF" empty the current values; field directives
// change the field of that code ("!" disable, "+" add a list value, "-"
// hide, ":" preset: append to the current values, "@" set the list values;
// values trimmed). With `localHost` the agent directives are ignored.
StartupOutcome ApplyStartupOutput(const QStringList& output, const QString& displayTitle, bool localHost,
    std::vector<scripts::CInputField>& fields, QStringList& codes, QStringList& values);

} // namespace tw::customdisplay
