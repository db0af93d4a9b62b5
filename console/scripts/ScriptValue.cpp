#include "console/scripts/ScriptValue.h"

#include "common/text/Escaping.h"
#include "common/text/StringUtilities.h"

#include <algorithm>
#include <string>

namespace tw::scripts {
namespace {

using EscapeFunction = void (*)(std::string&);

// An empty result is built again on the next request, so an empty text costs
// nothing to keep.
const QString& buildOnce(QString& form, const QString& text, EscapeFunction escape)
{
    if (form.isEmpty()) {
        std::string utf8 = text.toStdString();
        escape(utf8);
        form = QString::fromStdString(utf8);
    }
    return form;
}

// The shell form: a backslash before "@" would stay in the value between
// sh's double quotes, so the "@{{" every console marker and directive starts
// with is kept apart by closing and reopening the quotes, which sh reads
// back as the same text.
void escapeShellQuoted(std::string& text)
{
    text::EscapeShellQuoted(text);
    text::ReplaceAll(text, "@{{", "@\"\"{{");
}

} // namespace

CScriptValue::CScriptValue(const QString& text, ValueOrigin origin)
    : m_text(text)
    , m_origin(origin)
    , m_mvsText(text)
    , m_tandemText(text)
{
}

const QString& CScriptValue::GetPerlEscaped()
{
    return buildOnce(m_perlEscaped, m_text, text::EscapeUnsafeChars);
}

QString PerlEscaped(const QString& text)
{
    return CScriptValue(text).GetPerlEscaped();
}

bool IsNamePart(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

qsizetype FindDirective(const QString& line, QStringView directive)
{
    for (qsizetype at = line.indexOf(directive); at >= 0; at = line.indexOf(directive, at + 1))
        if (at == 0 || line.at(at - 1) != u'\\')
            return at;
    return -1;
}

const QString& CScriptValue::GetShellQuoted()
{
    return buildOnce(m_shellQuoted, m_text, escapeShellQuoted);
}

const QString& CScriptValue::GetDclQuoted()
{
    return buildOnce(m_dclQuoted, m_text, text::EscapeDclQuoted);
}

const QString& CScriptValue::GetClQuoted()
{
    const QString marker = QString::fromLatin1(kNoSubstitutionMarker);
    if (m_origin == ValueOrigin::Operator && m_text.startsWith(marker)) {
        if (m_clQuoted.isEmpty())
            m_clQuoted = m_text.mid(marker.size());
        return m_clQuoted;
    }
    return buildOnce(m_clQuoted, m_text, text::EscapeClQuoted);
}

} // namespace tw::scripts
