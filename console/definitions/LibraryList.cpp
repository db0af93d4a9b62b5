/*
 * Reads and writes the list of registered libraries, where one text line is one entry and serves
 * as its title too. Parsing replaces the whole list with the lines that carry the library prefix,
 * and serializing puts the names back in the same order.
 */
#include "console/definitions/LibraryList.h"

#include "console/definitions/DefinitionServices.h"

namespace tw::definitions {
CLibraryList::CLibraryList(CDefinitionServices& services)
    : CDefinitionList(services, kKind)
{
}

bool CLibraryList::ParseLines(DefinitionLoadProgress* progress, const QStringList& lines)
{
    m_names.clear();
    const QLatin1StringView prefix(kPrefix);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ReportLine(progress, i, lines.size());
        // The line is kept whole, prefix included: "{Library} Tools" stays as it is and is written
        // back without rebuilding the prefix.
        if (lines[i].startsWith(prefix))
            m_names.append(lines[i]);
    }
    return LogLoaded(Contents(), m_names);
}

void CLibraryList::SerializeAll(QStringList& lines) const
{
    WriteFileLines(lines, Contents(), Contents(), [&](qsizetype& index) {
        for (const QString& name : m_names)
            WriteRawLine(name, lines, index);
    });
}

void CLibraryList::DescribeEntries(QList<EntryFacts>& facts) const
{
    facts.clear();
    for (const QString& name : m_names)
        facts.append({ name, {}, {} });
}

int CLibraryList::GetTitles(QStringList& titles) const
{
    titles = m_names;
    return int(titles.size());
}

} // namespace tw::definitions
