/*
 * Checks a name character by character and, on a forbidden one, tells the user through the message
 * box presenter before returning false.
 */
#include "console/access/NameValidator.h"

#include "console/core/MessageBoxPresenter.h"

#include <algorithm>

namespace tw::access {

CNameValidator::CNameValidator(const QString& name, const QString& label, MessageBoxPresenter& messageBoxes)
    : m_name(name)
    , m_label(label)
    , m_messageBoxes(messageBoxes)
{
}

bool CNameValidator::Validate() const
{
    const auto allowed = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('$') || c == QLatin1Char('_') || c == QLatin1Char('-')
            || c == QLatin1Char(' ');
    };
    // An empty range satisfies all_of, so callers that need a name must test for emptiness
    // themselves. "dba_1" passes, "a.b" does not.
    if (std::all_of(m_name.begin(), m_name.end(), allowed))
        return true;
    m_messageBoxes.showWarning(
        m_label, QStringLiteral("The %1 may contain a-z, A-Z, 0-9, _, -, space, and $ only.").arg(m_label));
    return false;
}

} // namespace tw::access
