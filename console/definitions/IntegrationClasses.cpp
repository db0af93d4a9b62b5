/*
 * Keeps integration classes in memory and turns them into definition-file lines and back. Two
 * field tables, one for a class and one for a routine, tie each numeric line code to a getter and
 * a setter, so reading and writing share one description of the format. Parsing gathers lines into
 * a current class and a current routine until a closing marker stores them. New and Edit let the
 * editor work on a copy, which reaches the store only when the editor returns true.
 */
#include "console/definitions/IntegrationClasses.h"

#include "console/definitions/DefinitionServices.h"
#include "console/definitions/IntegrationClassEditor.h"

#include <algorithm>

namespace tw::definitions {
namespace integration_classes {

constexpr QLatin1StringView kRoutineEnd("@R@");

FieldTable<CIntegrationRoutine> routineFields()
{
    FieldTable<CIntegrationRoutine> table;
    // The separator is the "#" line before each routine. It carries no data, and parsing skips it
    // like the other "#" lines.
    table.Separator()
        .Text(201, &CIntegrationRoutine::GetName, &CIntegrationRoutine::SetName)
        .Lines(202, &CIntegrationRoutine::GetLines, &CIntegrationRoutine::AddLine);
    return table;
}

using ListOf = const QStringList& (CIntegrationClass::*)() const;
using EditListOf = QStringList& (CIntegrationClass::*)();

// Comment, common code and access: one line per element.
void addLines(FieldTable<CIntegrationClass>& table, int code, ListOf list, EditListOf edit)
{
    // The same getter name has a const and a non-const overload; the two parameter types pick one
    // each, the const one for writing and the other to append a line while reading.
    table.Lines(code, list, [edit](CIntegrationClass& c, const QString& line) { (c.*edit)().append(line); });
}

FieldTable<CIntegrationClass> classFields(const FieldTable<CIntegrationRoutine>& routines)
{
    FieldTable<CIntegrationClass> table;
    table.Text(101, &CIntegrationClass::GetName, &CIntegrationClass::SetName);
    addLines(table, 102, &CIntegrationClass::GetComment, &CIntegrationClass::GetComment);
    addLines(table, 103, &CIntegrationClass::GetCommonCode, &CIntegrationClass::GetCommonCode);
    addLines(table, 104, &CIntegrationClass::GetAccess, &CIntegrationClass::GetAccess);
    // Blocks covers the routines inside a class, each closed by "@R@". ParseLines collects them
    // itself through the separate routine table.
    table.Blocks(&CIntegrationClass::GetRoutines, routines, kRoutineEnd);
    return table;
}

} // namespace integration_classes

// m_routineFields is declared before m_fields and is therefore built first. classFields takes it
// as its argument, so the declaration order in the class must stay.
CIntegrationClasses::CIntegrationClasses(CDefinitionServices& services)
    : CDefinitionList(services, kKind)
    , m_routineFields(integration_classes::routineFields())
    , m_fields(integration_classes::classFields(m_routineFields))
{
}

bool CIntegrationClasses::ParseLines(DefinitionLoadProgress* progress, const QStringList& lines)
{
    m_classes.clear();
    CIntegrationClass current;
    CIntegrationRoutine routine;
    QStringList loaded;
    ForEachContentLine(progress, lines, CommentLines::Any, [&](const QString& line) {
        // Markers are tested before any field is read, as they carry no code. For example "101
        // Backup", "201 run", "202 print 1;", "@R@", "@C@" gives the class Backup with one
        // routine, run, holding one line. Whatever is left in current after the last line is
        // discarded.
        if (line == QLatin1StringView(Info().endMarker)) {
            if (!current.GetName().isEmpty()) {
                m_classes.push_back(current);
                loaded.append(current.GetName());
            }
            // Cleared for a nameless class too, so that its comment, code and access lines don't
            // run into the next class.
            current.Clear();
            return;
        }
        if (line == integration_classes::kRoutineEnd) {
            current.AddRoutine(routine);
            routine.Clear();
            return;
        }
        QString value;
        const int code = ReadField(line, value);
        // Each field line is offered to both tables. Their codes don't overlap (101 to 104 for the
        // class, 201 and 202 for the routine), so at most one of them takes the value.
        m_fields.Read(current, code, value);
        m_routineFields.Read(routine, code, value);
    });
    m_loaded = true;
    LogLoaded(Contents(), loaded);
    return true;
}

void CIntegrationClasses::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    // Every stored name is passed as a title, so the filter in SerializeSome lets all classes
    // through, in store order.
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
    // index is the running write position shared by the header, the entries and the trailer; every
    // write must go through it.
    WriteFileLines(lines, Contents(), product, [&](qsizetype& index) {
        for (const CIntegrationClass& integrationClass : m_classes) {
            if (!titles.contains(integrationClass.GetName()))
                continue;
            m_fields.Write(integrationClass, lines, index);
            WriteRawLine(QLatin1StringView(Info().endMarker), lines, index);
        }
        WriteSeparator(lines, index);
    });
}

const CIntegrationClass* CIntegrationClasses::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_classes[std::size_t(index)] : nullptr;
}

// The pointer refers into m_classes, so it must not be kept across Add, Remove, CopyAll or another
// parse.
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
    // The name is the one the class had before the change. The new value may carry another, which
    // is how a rename keeps its place in the list.
    if (auto* found = const_cast<CIntegrationClass*>(Find(name)))
        *found = integrationClass;
}

void CIntegrationClasses::Remove(const QString& name)
{
    // Erases every class of that name, whereas Find and Update deal with the first only.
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
    // The new class stays local until the editor returns true, so a cancel leaves the store as it
    // was. Add makes no check for a duplicate name; the existing names go to the editor instead.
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
    // Edits go to a copy for the same reason. The names passed along include the edited class's
    // own title.
    CIntegrationClass integrationClass = *stored;
    QStringList names;
    GetTitles(names);
    if (!editor->Run(integrationClass, false, names))
        return false;
    Update(title, integrationClass);
    return true;
}

} // namespace tw::definitions
