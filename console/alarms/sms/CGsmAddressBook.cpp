/*
 * Keeps an address book as two parallel lists, a name and its number field sharing one index, and
 * turns definition-file lines into these lists and back. One mutex guards both, so each method
 * that touches them locks it once and lets go before calling another. Loading and writing
 * therefore work on local copies and hold the lock only while copying.
 */
#include "console/alarms/sms/CGsmAddressBook.h"

namespace tw::alarms {

CGsmAddressBook::CGsmAddressBook(definitions::CDefinitionServices& services)
    : CDefinitionList(services, kKind)
{
}

QString CGsmAddressBook::Lookup(const QString& text) const
{
    const std::lock_guard lock(m_mutex);
    // The exact-case pass covers the whole book before the case-insensitive one starts: with
    // entries "bob" and then "Bob", looking up "Bob" gives the second entry's numbers, and "BOB"
    // the first's.
    for (const Qt::CaseSensitivity sensitivity : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            if (m_names[i].compare(text, sensitivity) == 0)
                return m_numbers[i];
        }
    }
    return text;
}

void CGsmAddressBook::Add(const QString& name, const QString& numbers)
{
    const std::lock_guard lock(m_mutex);
    m_names.append(name);
    m_numbers.append(numbers);
}

void CGsmAddressBook::GetAll(QStringList& names, QStringList& numbers) const
{
    const std::lock_guard lock(m_mutex);
    names = m_names;
    numbers = m_numbers;
}

void CGsmAddressBook::GetNames(QStringList& names) const
{
    const std::lock_guard lock(m_mutex);
    names = m_names;
}

void CGsmAddressBook::Clear()
{
    const std::lock_guard lock(m_mutex);
    m_names.clear();
    m_numbers.clear();
}

int CGsmAddressBook::GetCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_names.size());
}

int CGsmAddressBook::GetTitles(QStringList& titles) const
{
    // No lock is taken here, because GetNames takes the mutex and it is not recursive.
    GetNames(titles);
    return int(titles.size());
}

bool CGsmAddressBook::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    QStringList names;
    QStringList numbers;
    QString name;
    QString number;
    const QLatin1StringView marker(kKind.endMarker);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ReportLine(progress, i, lines.size());
        const QString& line = lines[i];
        if (line == marker) {
            // The exchange empties both fields, so an entry without a name or number line gets an
            // empty one and not the previous entry's. Both lists grow together, which keeps the
            // indexes matched.
            names.append(std::exchange(name, QString()));
            numbers.append(std::exchange(number, QString()));
            continue;
        }
        if (!line.contains(QLatin1Char(' ')))
            continue;
        QString text;
        const int code = ReadField(line, text);
        if (code == kNameCode)
            name = text;
        else if (code == kNumberCode)
            number = text;
    }
    {
        // Both lists are replaced under one lock, so a lookup sees the old book or the new one,
        // not new names with old numbers.
        const std::lock_guard lock(m_mutex);
        m_names = names;
        m_numbers = numbers;
    }
    return LogLoaded(Contents(), names);
}

void CGsmAddressBook::SerializeAll(QStringList& lines) const
{
    QStringList names;
    QStringList numbers;
    GetAll(names, numbers);
    WriteFileLines(lines, Contents(), Contents(), [&](qsizetype& index) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            WriteString(kNameCode, names[i], lines, index);
            WriteString(kNumberCode, numbers[i], lines, index);
            AppendLine(QLatin1StringView(kKind.endMarker), lines, index);
        }
    });
}

void CGsmAddressBook::DescribeEntries(QList<definitions::EntryFacts>& facts) const
{
    QStringList names;
    GetNames(names);
    for (const QString& name : std::as_const(names))
        facts.append(definitions::EntryFacts { name, QString(), QStringList() });
}

} // namespace tw::alarms
