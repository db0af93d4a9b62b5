#include "console/scripts/SecretMask.h"

#include "console/scripts/ScriptValue.h"

#include <algorithm>

namespace tw::scripts {

void SecretMask::Add(const QString& value)
{
    if (value.isEmpty())
        return;
    CScriptValue forms(value);
    for (const QString& form :
        { value, forms.GetPerlEscaped(), forms.GetShellQuoted(), forms.GetDclQuoted(), forms.GetClQuoted() })
        if (!form.isEmpty() && !m_forms.contains(form))
            m_forms.append(form);
    // A longer form may hold a shorter one (the Perl form holds the letters
    // of the value): masking the longer first leaves no piece of it behind.
    std::stable_sort(m_forms.begin(), m_forms.end(),
        [](const QString& left, const QString& right) { return left.size() > right.size(); });
}

QString SecretMask::Apply(const QString& line) const
{
    QString masked = line;
    for (const QString& form : m_forms)
        masked.replace(form, QLatin1String(kMask));
    return masked;
}

QStringList SecretMask::Apply(const QStringList& lines) const
{
    if (m_forms.isEmpty())
        return lines;
    QStringList masked;
    masked.reserve(lines.size());
    for (const QString& line : lines)
        masked.append(Apply(line));
    return masked;
}

} // namespace tw::scripts
