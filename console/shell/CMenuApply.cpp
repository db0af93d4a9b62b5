/*
 * Tests a field's value against a condition that comes either in parts or as one text; both
 * constructors end in buildValues, whose lower-cased list is what Matches compares with.
 */
#include "console/shell/CMenuApply.h"

#include <algorithm>

namespace tw::shell {

CMenuApply::CMenuApply(const QString& code, const QString& value, bool exact, bool list)
    : m_exact(exact)
    , m_list(list)
    , m_code(code)
    , m_value(value)
    , m_conditionText(code + OperatorOf(exact, list) + value)
{
    buildValues();
}

CMenuApply::CMenuApply(const QString& conditionText)
    : m_conditionText(conditionText)
{
    // "ST|Open;Held" gives code "ST", value "Open;Held" and both flags true, hence the values
    // "open" and "held". A shorter text leaves the flags false and the single value empty.
    if (conditionText.size() >= 3) {
        m_code = conditionText.left(2);
        m_value = conditionText.mid(3);
        const QChar op = conditionText.at(2);
        m_exact = op == kEquals || op == kEqualsOneOf;
        m_list = op == kContainsOneOf || op == kEqualsOneOf;
    }
    buildValues();
}

QChar CMenuApply::OperatorOf(bool exact, bool list)
{
    if (list)
        return exact ? kEqualsOneOf : kContainsOneOf;
    return exact ? kEquals : kContains;
}

void CMenuApply::buildValues()
{
    const QString lower = m_value.toLower();
    m_values = m_list ? lower.split(u';', Qt::KeepEmptyParts) : QStringList { lower };
}

bool CMenuApply::Matches(const QString& fieldValue) const
{
    const QString lower = fieldValue.toLower();
    return std::any_of(m_values.cbegin(), m_values.cend(),
        [&](const QString& value) { return m_exact ? lower == value : lower.contains(value); });
}

} // namespace tw::shell
