#pragma once
// CMenuApply: the extra condition under which a custom display's menu
// option is enabled: a field of a selected entry must equal, or contain, a
// value or one of a list of values. Comparison ignores case.
//
// Text form (as stored with the menu option): the two-character field code,
// one operator character and the value as entered:
//   '*' contains one value     '=' equals one value
//   '~' contains one of a list '|' equals one of a list
// A list's values are separated by ';'; empty pieces are kept, so a list
// that ends in ';' has an empty value, which every field value contains.
// A text of three characters has an empty value ("ST=" asks for an empty
// state); a shorter one has an empty code and value and reads as "contains
// nothing", which every field value matches; an unknown operator character
// reads as contains, without a list.
//
// A value class; any thread.

#include <QString>
#include <QStringList>

namespace tw::shell {

class CMenuApply {
public:
    static constexpr QChar kContains = u'*';
    static constexpr QChar kEquals = u'=';
    static constexpr QChar kContainsOneOf = u'~';
    static constexpr QChar kEqualsOneOf = u'|';

    CMenuApply(const QString& code, const QString& value, bool exact, bool list);
    explicit CMenuApply(const QString& conditionText);

    bool IsExact() const { return m_exact; }
    bool IsList() const { return m_list; }
    const QString& GetCode() const { return m_code; }
    const QString& GetValue() const { return m_value; }
    const QString& GetConditionText() const { return m_conditionText; }
    // The value in lower case, split at ';' for a list.
    const QStringList& GetValues() const { return m_values; }

    bool Matches(const QString& fieldValue) const;

    static QChar OperatorOf(bool exact, bool list);

private:
    void buildValues();

    bool m_exact = false;
    bool m_list = false;
    QString m_code;
    QString m_value;
    QString m_conditionText;
    QStringList m_values;
};

} // namespace tw::shell
