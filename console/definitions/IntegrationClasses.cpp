#include "console/definitions/IntegrationClasses.h"

#include "console/definitions/DefinitionServices.h"
#include "console/definitions/IntegrationClassEditor.h"

#include <algorithm>

namespace tw::definitions {
namespace integration_classes {

enum IntegrationClassField : int {
    kFieldName = 101,
    kFieldComment = 102,
    kFieldCommonCode = 103,
    kFieldAccess = 104,
    kFieldRoutineName = 201,
    kFieldRoutineLine = 202,
};

} // namespace integration_classes

CIntegrationClasses::CIntegrationClasses(CDefinitionServices& services)
    : CDefinitionList(services, kKind)
{
}

bool CIntegrationClasses::ParseLines(DefinitionLoadProgress* progress, const QStringList& lines)
{
    m_classes.clear();
    CIntegrationClass current;
    CIntegrationRoutine routine;
    QStringList loaded;
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        ReportLine(progress, i, count);
        const QString& line = lines.at(i);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1StringView(Info().endMarker)) {
            if (!current.GetName().isEmpty()) {
                m_classes.push_back(current);
                loaded.append(current.GetName());
            }
            current.Clear();
            continue;
        }
        if (line == QLatin1StringView("@R@")) {
            current.AddRoutine(routine);
            routine.Clear();
            continue;
        }
        QString value;
        switch (ReadField(line, value)) {
        case integration_classes::kFieldName:
            current.SetName(value);
            break;
        case integration_classes::kFieldComment:
            current.GetComment().append(value);
            break;
        case integration_classes::kFieldCommonCode:
            current.GetCommonCode().append(value);
            break;
        case integration_classes::kFieldAccess:
            current.GetAccess().append(value);
            break;
        case integration_classes::kFieldRoutineName:
            routine.SetName(value);
            break;
        case integration_classes::kFieldRoutineLine:
            routine.AddLine(value);
            break;
        default:
            break;
        }
    }
    m_loaded = true;
    LogLoaded(Contents(), loaded);
    return true;
}

void CIntegrationClasses::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    SerializeSome(titles, lines, Contents());
}

void CIntegrationClasses::DescribeEntries(QList<EntryFacts>& facts) const
{
    facts.clear();
    for (const CIntegrationClass& integrationClass : m_classes)
        facts.append({ integrationClass.GetName(), QString(), integrationClass.GetAccess() });
}

void CIntegrationClasses::SerializeSome(const QStringList& titles, QStringList& lines, const QString& product) const
{
    lines.clear();
    lines.resize(Info().preSize);
    qsizetype index = 0;
    WriteFileHeader(lines, index, Contents());
    for (const CIntegrationClass& integrationClass : m_classes) {
        if (!titles.contains(integrationClass.GetName()))
            continue;
        WriteString(integration_classes::kFieldName, integrationClass.GetName(), lines, index);
        WriteStrings(integration_classes::kFieldComment, integrationClass.GetComment(), lines, index);
        WriteStrings(integration_classes::kFieldCommonCode, integrationClass.GetCommonCode(), lines, index);
        WriteStrings(integration_classes::kFieldAccess, integrationClass.GetAccess(), lines, index);
        for (const CIntegrationRoutine& routine : integrationClass.GetRoutines()) {
            WriteSeparator(lines, index);
            WriteString(integration_classes::kFieldRoutineName, routine.GetName(), lines, index);
            WriteStrings(integration_classes::kFieldRoutineLine, routine.GetLines(), lines, index);
            WriteRawLine(QStringLiteral("@R@"), lines, index);
        }
        WriteRawLine(QLatin1StringView(Info().endMarker), lines, index);
    }
    WriteSeparator(lines, index);
    WriteFileTrailer(lines, index, product);
    lines.resize(index);
}

const CIntegrationClass* CIntegrationClasses::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_classes[std::size_t(index)] : nullptr;
}

const CIntegrationClass* CIntegrationClasses::Find(const QString& name) const
{
    const auto found = std::find_if(m_classes.begin(), m_classes.end(),
        [&name](const CIntegrationClass& integrationClass) { return integrationClass.GetName() == name; });
    return found == m_classes.end() ? nullptr : &*found;
}

const CIntegrationClass* CIntegrationClasses::FindNoCase(const QString& name) const
{
    const auto found
        = std::find_if(m_classes.begin(), m_classes.end(), [&name](const CIntegrationClass& integrationClass) {
              return integrationClass.GetName().compare(name, Qt::CaseInsensitive) == 0;
          });
    return found == m_classes.end() ? nullptr : &*found;
}

void CIntegrationClasses::Update(const QString& name, const CIntegrationClass& integrationClass)
{
    if (auto* found = const_cast<CIntegrationClass*>(Find(name)))
        *found = integrationClass;
}

void CIntegrationClasses::Remove(const QString& name)
{
    std::erase_if(
        m_classes, [&name](const CIntegrationClass& integrationClass) { return integrationClass.GetName() == name; });
}

void CIntegrationClasses::DeleteAll()
{
    m_classes.clear();
    m_loaded = false;
}

int CIntegrationClasses::GetTitles(QStringList& titles) const
{
    titles.clear();
    for (const CIntegrationClass& integrationClass : m_classes)
        titles.append(integrationClass.GetName());
    return int(titles.size());
}

bool CIntegrationClasses::New()
{
    auto* editor = GetServices().EditorOrLog<IntegrationClassEditor>(kKind.kind, Contents(), kKind.editorName);
    if (!editor)
        return false;
    CIntegrationClass integrationClass;
    integrationClass.SetNewDefaults(GetServices().Now(), GetServices().GetSessionUserName());
    QStringList names;
    GetTitles(names);
    if (!editor->Run(integrationClass, true, names))
        return false;
    Add(integrationClass);
    return true;
}

bool CIntegrationClasses::Edit(const QString& title)
{
    const CIntegrationClass* stored = Find(title);
    if (!stored)
        return false;
    auto* editor = GetServices().EditorOrLog<IntegrationClassEditor>(kKind.kind, Contents(), kKind.editorName);
    if (!editor)
        return false;
    CIntegrationClass integrationClass = *stored;
    QStringList names;
    GetTitles(names);
    if (!editor->Run(integrationClass, false, names))
        return false;
    Update(title, integrationClass);
    return true;
}

} // namespace tw::definitions
