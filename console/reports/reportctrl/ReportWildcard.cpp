#include "console/reports/reportctrl/ReportWildcard.h"

#include "console/core/CaseByCharacter.h"

namespace tw::reports {

namespace report_wildcard {

qsizetype NextWildcard(const QString& pattern)
{
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern.at(at) == u'*' || pattern.at(at) == u'?')
            return at;
    }
    return -1;
}

} // namespace report_wildcard

bool MatchReportWildcard(const QString& text, const QString& pattern)
{
    // One character to one, so that "?" stands for each character of the
    // text as it was given ("İ" stays one character, not "i" and a dot).
    QString t = LowerByCharacter(text);
    QString p = LowerByCharacter(pattern);
    while (!t.isEmpty() && !p.isEmpty()) {
        if (p.front() == u'*') {
            p.remove(0, 1);
            if (p.isEmpty())
                return true;
            const qsizetype wildcard = report_wildcard::NextWildcard(p);
            const QString literal = wildcard < 0 ? p : p.left(wildcard);
            const qsizetype found = t.indexOf(literal);
            if (found < 0)
                return false;
            if (wildcard < 0)
                return true;
            t.remove(0, found);
        } else if (p.front() == u'?' || p.front() == t.front()) {
            p.remove(0, 1);
            t.remove(0, 1);
        } else {
            return false;
        }
    }
    return (t.isEmpty() && p.isEmpty()) || p.startsWith(u'*');
}

} // namespace tw::reports
