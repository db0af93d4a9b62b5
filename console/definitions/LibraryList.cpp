#include "console/definitions/LibraryList.h"

#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionServices.h"

namespace tw::definitions {
namespace library_list {

QString kindTitle()
{
    return QString::fromLatin1(CLibraryList::kTitle);
}

} // namespace library_list

CLibraryList::CLibraryList(CDefinitionServices& services)
    : CDefinitionList(services)
{
}

bool CLibraryList::Load(QString& error)
{
    QStringList lines;
    if (!LoadSystemFile(lines, library_list::kindTitle(), GetServices().Files().GetFileName(kLibraries), error))
        return false;
    m_names.clear();
    const QLatin1StringView prefix(kPrefix);
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            m_names.append(line);
    }
    return LogLoaded(library_list::kindTitle(), m_names);
}

bool CLibraryList::Save(QString& error)
{
    QStringList lines;
    Serialize(lines);
    return SaveSystemFile(lines, library_list::kindTitle(), GetServices().Files().GetFileName(kLibraries), error);
}

void CLibraryList::Serialize(QStringList& lines) const
{
    lines.clear();
    qsizetype index = 0;
    WriteFileHeader(lines, index, library_list::kindTitle());
    for (const QString& name : m_names)
        WriteRawLine(name, lines, index);
    WriteFileTrailer(lines, index, library_list::kindTitle());
    lines.resize(index);
}

int CLibraryList::GetTitles(QStringList& titles) const
{
    titles = m_names;
    return int(titles.size());
}

} // namespace tw::definitions
