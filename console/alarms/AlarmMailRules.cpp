// The e-mail recipient rules of an alarm definition. One rule per line:
//
//   col 0      enabled, "1" or "0"
//   col 2-8    one flag per weekday, Sunday first
//   col 10-13  From time "HHMM"; col 15-18 To time "HHMM"
//   col 20     summary: the addresses get the one-line summary mail
//   col 21     once: the addresses are skipped for a repeated alarm
//   col 23-    the addresses, separated by ";"
//
// Lines written before the two flags existed have their addresses from
// column 20; a line is read in the new form when columns 19 and 22 are
// blanks. A rule's window runs from the first second of its From minute to
// the last second of its To minute, over midnight when From is not before To.

#include "console/alarms/AlarmDefinition.h"

#include <algorithm>

namespace tw::alarms {
namespace alarm_mail_rules {

// Four characters: a shorter text padded on the left with blanks, a longer
// one cut.
QString fourColumns(const QString& text)
{
    return text.left(4).rightJustified(4, QLatin1Char(' '));
}

// The decimal at the start of the text, leading blanks skipped; 0 without
// digits.
int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    int value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return value;
}

struct Time {
    int hours;
    int minutes;
};

Time readTime(QStringView text)
{
    return { leadingNumber(text.left(2)), leadingNumber(text.mid(2, 2)) };
}

bool validTime(const Time& time)
{
    return time.hours <= 23 && time.minutes <= 59;
}

// A column of the line; empty past its end.
QStringView column(QStringView line, qsizetype from, qsizetype count)
{
    if (from >= line.size())
        return {};
    return line.mid(from, count);
}

bool isBlank(QStringView line, qsizetype at)
{
    return at < line.size() && line[at] == QLatin1Char(' ');
}

} // namespace alarm_mail_rules

void CAlarmDefinition::AddMailRule(bool enabled, const std::array<bool, 7>& days, const QString& from,
    const QString& to, bool summary, bool once, const QString& addresses)
{
    QString line = enabled ? QStringLiteral("1 ") : QStringLiteral("0 ");
    for (const bool day : days)
        line.append(day ? QLatin1Char('1') : QLatin1Char('0'));
    line += QLatin1Char(' ') + alarm_mail_rules::fourColumns(from) + QLatin1Char(' ')
        + alarm_mail_rules::fourColumns(to) + QLatin1Char(' ') + (summary ? QLatin1Char('1') : QLatin1Char('0'))
        + (once ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(' ') + addresses;
    m_arrMailRules.append(line);
}

bool CAlarmDefinition::ValidateMailRule(
    bool enabled, const QString& from, const QString& to, const QString& addresses, QString& error)
{
    error.clear();
    if (!enabled)
        return true;
    if (!alarm_mail_rules::validTime(alarm_mail_rules::readTime(alarm_mail_rules::fourColumns(from)))) {
        error = QStringLiteral("Invalid From time");
        return false;
    }
    if (!alarm_mail_rules::validTime(alarm_mail_rules::readTime(alarm_mail_rules::fourColumns(to)))) {
        error = QStringLiteral("Invalid To time");
        return false;
    }
    QStringView rest(addresses);
    while (!rest.isEmpty() && rest.back().isSpace())
        rest.chop(1);
    if (rest.isEmpty()) {
        error = QStringLiteral("Address is required");
        return false;
    }
    return true;
}

void CAlarmDefinition::AddLegacyMailRule(const QString& addresses)
{
    m_arrMailRules.append(QStringLiteral("1 1111111 0000 2359 00 ") + addresses);
}

void CAlarmDefinition::GetMailRecipients(int weekday, int second, std::vector<int>& rules) const
{
    using namespace alarm_mail_rules;
    rules.clear();
    if (weekday < 0 || weekday > 6 || second < 0 || second > 86400)
        return;
    for (qsizetype n = 0; n < m_arrMailRules.size(); ++n) {
        const QStringView line(m_arrMailRules[n]);
        if (column(line, 0, 1) == u"0" || column(line, 0, 1).isEmpty() || column(line, 2 + weekday, 1).isEmpty()
            || column(line, 2 + weekday, 1) == u"0")
            continue;
        const Time fromTime = readTime(column(line, 10, 4));
        const Time toTime = readTime(column(line, 15, 4));
        const int from = fromTime.hours * 3600 + fromTime.minutes * 60;
        const int to = toTime.hours * 3600 + toTime.minutes * 60 + 59;
        const bool applies = from < to ? (from <= second && second <= to) : (second >= from || second <= to);
        if (!applies)
            continue;
        rules.push_back(int(n));
        if (!m_bMailAllMatching && rules.size() == 1)
            return;
    }
}

void CAlarmDefinition::GetMailAddresses(
    QStringList& full, QStringList& summary, bool skipOnce, int weekday, int second) const
{
    full.clear();
    summary.clear();
    const QDateTime now = m_clock->now();
    if (weekday == -1)
        weekday = now.date().dayOfWeek() % 7;
    if (second == -1)
        second = now.time().hour() * 3600 + now.time().minute() * 60;
    std::vector<int> rules;
    GetMailRecipients(weekday, second, rules);
    for (const int n : rules) {
        const QStringView text = alarm_mail_rules::column(m_arrMailRules[n], 20, -1);
        const bool newForm = alarm_mail_rules::isBlank(text, 2);
        const bool isSummary = newForm && text.startsWith(u'1');
        const bool isOnce = newForm && text.mid(1, 1) == u"1";
        const QStringView addresses = newForm ? alarm_mail_rules::column(text, 3, -1) : text;
        for (const QStringView item : addresses.split(u';')) {
            const QStringView address = item.trimmed();
            if (address.isEmpty() || (isOnce && skipOnce))
                continue;
            (isSummary ? summary : full).append(address.toString());
        }
    }
    std::sort(full.begin(), full.end());
    full.erase(std::unique(full.begin(), full.end()), full.end());
}

} // namespace tw::alarms
