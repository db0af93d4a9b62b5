/*
 * Reads and writes a list of input-field templates as numbered text lines. Two field tables, built
 * once in the constructor, drive both directions: SerializeAll writes an entry through the
 * template table, which nests the field table, and ParseLines offers each line's code to both
 * tables and closes a field or a template at its end marker. The Load and Save overloads that take
 * a bool choose the area first, because FileName picks the file from it. Lookups by title stop at
 * the first match in list order.
 */
#include "console/tools/TemplateList.h"

#include "console/definitions/DefinitionServices.h"
#include "console/definitions/SortUnique.h"

#include <algorithm>

namespace tw::tools {

namespace template_list {

using definitions::FieldTable;

constexpr QLatin1StringView kFieldEnd("@F@");

FieldTable<CTemplateField> fieldFields()
{
    FieldTable<CTemplateField> table;
    // The order of these calls is the order of the lines in the file, so the type (204) is written
    // before the value (203).
    table.Separator()
        .Text(200, &CTemplateField::code)
        .Text(201, &CTemplateField::page)
        .Text(202, &CTemplateField::label)
        .Text(204, &CTemplateField::type)
        .Text(203, &CTemplateField::value)
        .Separator();
    return table;
}

FieldTable<CTemplateDef> templateFields(const FieldTable<CTemplateField>& fields)
{
    FieldTable<CTemplateDef> table;
    table.Text(100, &CTemplateDef::GetTitle, &CTemplateDef::SetTitle)
        .Text(101, &CTemplateDef::GetDescription, &CTemplateDef::SetDescription)
        .Text(102, &CTemplateDef::GetFolder, &CTemplateDef::SetFolder)
        .Blocks(&CTemplateDef::GetFields, fields, kFieldEnd)
        .Separator();
    return table;
}

} // namespace template_list

// m_templateFields is built from m_fieldFields, and members are initialised in declaration order,
// so the header must keep m_fieldFields declared first.
CTemplateList::CTemplateList(definitions::CDefinitionServices& services)
    : CDefinitionList(services, kKind)
    , m_fieldFields(template_list::fieldFields())
    , m_templateFields(template_list::templateFields(m_fieldFields))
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
    WriteFileLines(lines, Contents(), Contents(), [&](qsizetype& index) {
        for (const CTemplateDef& entry : m_entries) {
            m_templateFields.Write(entry, lines, index);
            WriteRawLine(QLatin1StringView(Info().endMarker), lines, index);
            WriteSeparator(lines, index);
        }
    });
}

bool CTemplateList::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    // Parsing replaces the content: without this a second load would append to the first.
    m_entries.clear();
    CTemplateDef working;
    CTemplateField field;
    QStringList titles;
    ForEachContentLine(progress, lines, CommentLines::Any, [&](const QString& line) {
        if (line == template_list::kFieldEnd) {
            working.AddField(field);
            // A fresh field, so that one lacking a line does not inherit the text of the field
            // before it.
            field = CTemplateField();
            return;
        }
        if (line == QLatin1StringView(Info().endMarker)) {
            titles.append(working.GetTitle());
            m_entries.push_back(working);
            working = CTemplateDef();
            return;
        }
        if (!line.contains(QLatin1Char(' ')))
            return;
        QString value;
        const int code = ReadField(line, value);
        // The tables' own codes do not overlap, 100 to 102 here and 200 to 204 below: "100 x"
        // names the open template, "203 x" fills the value of the open field.
        m_templateFields.Read(working, code, value);
        m_fieldFields.Read(field, code, value);
    });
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
    // The pointer goes into the vector, so it must not be kept across Add, Remove or ParseLines.
    const auto found = FindEntry(title);
    return found == m_entries.end() ? nullptr : &*found;
}

void CTemplateList::Remove(const QString& title)
{
    // With duplicate titles only the first goes; an unknown title changes nothing.
    const auto found = FindEntry(title);
    if (found != m_entries.end())
        m_entries.erase(found);
}

int CTemplateList::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CTemplateDef& entry : m_entries)
        titles.append(entry.GetTitle());
    // Duplicates fall together, so the result can be smaller than GetCount: titles B, A, A give 2.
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
