/*
 * Edits and searches the routine list of one integration class. The routines sit by value in a
 * vector, and name lookups walk it from the front, so when two routines share a name the first one
 * answers and the later one is reached only by index. Nothing here refuses a duplicate or empty
 * name. Pointers handed out point into the vector and go stale once routines are added, removed or
 * replaced.
 */
#include "console/definitions/IntegrationClass.h"

#include "console/definitions/DefinitionText.h"

#include <algorithm>

namespace tw::definitions {

void CIntegrationClass::SetNewDefaults(const QDateTime& now, const QString& userName)
{
    Clear();
    m_name = QStringLiteral("<New Integration Class>");
    m_comment = { FormatCreatedStamp(now, userName) };
    m_commonCode = { QStringLiteral("#"), QStringLiteral("#   This code is added to all routine definitions."),
        QStringLiteral("#") };
}

void CIntegrationClass::AddNewRoutine(const QString& name, const QStringList& lines)
{
    CIntegrationRoutine routine;
    routine.SetName(name);
    routine.SetLines(lines);
    m_routines.push_back(routine);
}

void CIntegrationClass::UpdateRoutine(const QString& oldName, const QString& newName, const QStringList& lines)
{
    // FindRoutine is const and returns a const pointer; the cast is sound because this method is
    // non-const and the routine lives in its own m_routines. Writing in place keeps the routine's
    // position.
    auto* routine = const_cast<CIntegrationRoutine*>(FindRoutine(oldName));
    if (!routine)
        return;
    routine->SetName(newName);
    routine->SetLines(lines);
}

void CIntegrationClass::RemoveRoutine(const QString& name)
{
    const auto found = std::find_if(m_routines.begin(), m_routines.end(),
        [&name](const CIntegrationRoutine& routine) { return routine.GetName() == name; });
    if (found != m_routines.end())
        m_routines.erase(found);
}

const CIntegrationRoutine* CIntegrationClass::FindRoutine(const QString& name) const
{
    const auto found = std::find_if(m_routines.begin(), m_routines.end(),
        [&name](const CIntegrationRoutine& routine) { return routine.GetName() == name; });
    return found == m_routines.end() ? nullptr : &*found;
}

const CIntegrationRoutine* CIntegrationClass::FindRoutineNoCase(const QString& name) const
{
    const auto found = std::find_if(m_routines.begin(), m_routines.end(), [&name](const CIntegrationRoutine& routine) {
        return routine.GetName().compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == m_routines.end() ? nullptr : &*found;
}

const CIntegrationRoutine* CIntegrationClass::GetRoutine(int index) const
{
    // The range check comes before the cast, since -1 as std::size_t would become a huge index.
    return index >= 0 && index < GetRoutineCount() ? &m_routines[std::size_t(index)] : nullptr;
}

} // namespace tw::definitions
