#pragma once
// CScriptValue: one text in the literal forms the agents' script languages
// need, so that any value can stand between the quotes of an assignment:
//   Perl   between double quotes: a backslash before every character outside
//          a-z A-Z 0-9 and  ._,-:{}[]+# and blank, one per code point
//   shell  between double quotes: a backslash before \ $ ` and ", and every
//          "@{{" written "@""{{" (the quotes closed and reopened), so that
//          no marker's text stands whole in the script
//   DCL    between double quotes: " doubled
//   CL     between single quotes: ' doubled; a text the operator typed that
//          begins with "@{{NOSUB " gives the rest unchanged
//   MVS, Tandem  the text unchanged
// A value that came from an agent's reply is constructed with
// ValueOrigin::AgentReply: its CL form always doubles quotes, so a reply
// cannot switch the doubling off. Each form is built on first request and
// kept. One object per value; not shared between threads.

#include <QString>

namespace tw::scripts {

enum class ValueOrigin { Operator, AgentReply };

class CScriptValue final {
public:
    static constexpr const char* kNoSubstitutionMarker = "@{{NOSUB ";

    explicit CScriptValue(const QString& text, ValueOrigin origin = ValueOrigin::Operator);

    const QString& GetPerlEscaped();
    const QString& GetShellQuoted();
    const QString& GetDclQuoted();
    const QString& GetClQuoted();
    const QString& GetMvsText() const { return m_mvsText; }
    const QString& GetTandemText() const { return m_tandemText; }
    const QString& GetText() const { return m_text; }

private:
    QString m_text;
    ValueOrigin m_origin;
    QString m_clQuoted;
    QString m_mvsText;
    QString m_perlEscaped;
    QString m_tandemText;
    QString m_shellQuoted;
    QString m_dclQuoted;
};

// The text in its Perl form, for a value written once.
QString PerlEscaped(const QString& text);
// Whether the text is a non-empty run of A-Z, a-z, 0-9 and "_", which may
// end a variable name (an input field's code after "$INPUT_").
bool IsNamePart(const QString& text);
// Where `directive` (an "@{{" keyword) starts in a script line, or -1. Every
// "@" of a Perl-escaped value has a backslash before it, and a shell-quoted
// value never holds "@{{" whole, so a value that holds the keyword's text is
// no directive, and a directive block cannot be started from inside a value.
qsizetype FindDirective(const QString& line, QStringView directive);

} // namespace tw::scripts
