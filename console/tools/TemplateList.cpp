#include "console/tools/TemplateList.h"

#include "console/definitions/DefinitionServices.h"
#include "console/definitions/SortUnique.h"

#include <algorithm>

namespace tw::tools {

CTemplateList::CTemplateList(definitions::CDefinitionServices& services)
    : CDefinitionList(services, kKind)
{
}

QString CTemplateList::FileName() const
{
    return GetServices().Files().GetFileName(
        Area() == definitions::kSystemArea ? definitions::kSystemWideTemplates : definitions::kTemplates);
}

bool CTemplateList::Load(bool system, QString& error)
{
    SetArea(system ? definitions::kSystemArea : definitions::kUserArea);
    return Load(nullptr, error);
}

bool CTemplateList::Save(bool system, QString& error)
{
    SetArea(system ? definitions::kSystemArea : definitions::kUserArea);
    return Save(error);
}

void CTemplateList::SerializeAll(QStringList& lines) const
{
    lines.clear();
    lines.resize(Info().preSize);
    qsizetype index = 0;
    WriteFileHeader(lines, index, Contents());
    for (const CTemplateDef& entry : m_entries) {
        WriteString(100, entry.GetTitle(), lines, index);
        WriteString(101, entry.GetDescription(), lines, index);
        WriteString(102, entry.GetFolder(), lines, index);
        for (const CTemplateField& field : entry.GetFields()) {
            WriteSeparator(lines, index);
            WriteString(200, field.code, lines, index);
            WriteString(201, field.page, lines, index);
            WriteString(202, field.label, lines, index);
            WriteString(204, field.type, lines, index);
            WriteString(203, field.value, lines, index);
            WriteSeparator(lines, index);
            WriteRawLine(QStringLiteral("@F@"), lines, index);
        }
        WriteSeparator(lines, index);
        WriteRawLine(QStringLiteral("@T@"), lines, index);
        WriteSeparator(lines, index);
    }
    WriteFileTrailer(lines, index, Contents());
    lines.resize(index);
}

bool CTemplateList::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    m_entries.clear();
    CTemplateDef working;
    CTemplateField field;
    QStringList titles;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ReportLine(progress, i, lines.size());
        const QString& line = lines[i];
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1StringView("@F@")) {
            working.AddField(field);
            field = CTemplateField();
            continue;
        }
        if (line == QLatin1StringView("@T@")) {
            titles.append(working.GetTitle());
            m_entries.push_back(working);
            working = CTemplateDef();
            continue;
        }
        if (!line.contains(QLatin1Char(' ')))
            continue;
        QString value;
        switch (ReadField(line, value)) {
        case 100:
            working.SetTitle(value);
            break;
        case 101:
            working.SetDescription(value);
            break;
        case 102:
            working.SetFolder(value);
            break;
        case 200:
            field.code = value;
            break;
        case 201:
            field.page = value;
            break;
        case 202:
            field.label = value;
            break;
        case 203:
            field.value = value;
            break;
        case 204:
            field.type = value;
            break;
        default:
            break;
        }
    }
    LogLoaded(Contents(), titles);
    return true;
}

void CTemplateList::DescribeEntries(QList<definitions::EntryFacts>& facts) const
{
    facts.clear();
    for (const CTemplateDef& entry : m_entries)
        facts.append({ entry.GetTitle(), entry.GetFolder(), {} });
}

std::vector<CTemplateDef>::const_iterator CTemplateList::FindEntry(const QString& title) const
{
    return std::find_if(
        m_entries.begin(), m_entries.end(), [&](const CTemplateDef& entry) { return entry.GetTitle() == title; });
}

const CTemplateDef* CTemplateList::Find(const QString& title) const
{
    const auto found = FindEntry(title);
    return found == m_entries.end() ? nullptr : &*found;
}

void CTemplateList::Remove(const QString& title)
{
    const auto found = FindEntry(title);
    if (found != m_entries.end())
        m_entries.erase(found);
}

int CTemplateList::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CTemplateDef& entry : m_entries)
        titles.append(entry.GetTitle());
    definitions::SortUnique(titles);
    return int(titles.size());
}

int CTemplateList::GetFolders(QStringList& folders) const
{
    folders.clear();
    for (const CTemplateDef& entry : m_entries)
        folders.append(entry.GetFolder());
    definitions::SortUnique(folders);
    return int(folders.size());
}

} // namespace tw::tools
