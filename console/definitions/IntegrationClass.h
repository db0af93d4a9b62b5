#pragma once
// CIntegrationClass: a named set of Perl routines that displays and custom
// menu options call by name on the entry a user has selected, with code
// common to all its routines, a comment and an access-control list. A plain
// value: copies are deep. Routine names are compared exactly, except by
// FindRoutineNoCase.

#include "console/definitions/IntegrationRoutine.h"

#include <QDateTime>

#include <vector>

namespace tw::definitions {

class CIntegrationClass {
public:
    // The name "<New Integration Class>", the comment "Created <now> by
    // <user>", the three common code lines "#", "#   This code is added to
    // all routine definitions." and "#", no access entries, no routines.
    void SetNewDefaults(const QDateTime& now, const QString& userName);
    // Name, comment, common code and access entries emptied, routines deleted.
    void Clear() { *this = CIntegrationClass(); }
    void CopyFrom(const CIntegrationClass& other) { *this = other; }

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    // Access-control entries in their stored text form.
    QStringList& GetAccess() { return m_access; }
    const QStringList& GetAccess() const { return m_access; }
    QStringList& GetComment() { return m_comment; }
    const QStringList& GetComment() const { return m_comment; }
    QStringList& GetCommonCode() { return m_commonCode; }
    const QStringList& GetCommonCode() const { return m_commonCode; }

    // Appends a copy.
    void AddRoutine(const CIntegrationRoutine& routine) { m_routines.push_back(routine); }
    void AddNewRoutine(const QString& name, const QStringList& lines);
    // The routine of exactly the old name takes the new name and lines;
    // nothing when there is none.
    void UpdateRoutine(const QString& oldName, const QString& newName, const QStringList& lines);
    // Deletes the first routine of exactly that name.
    void RemoveRoutine(const QString& name);
    // The first routine of that name (exactly, or without regard to case), or null.
    const CIntegrationRoutine* FindRoutine(const QString& name) const;
    const CIntegrationRoutine* FindRoutineNoCase(const QString& name) const;
    // Null when out of range.
    const CIntegrationRoutine* GetRoutine(int index) const;
    int GetRoutineCount() const { return int(m_routines.size()); }
    const std::vector<CIntegrationRoutine>& GetRoutines() const { return m_routines; }
    void SetRoutines(const std::vector<CIntegrationRoutine>& routines) { m_routines = routines; }
    void DeleteRoutines() { m_routines.clear(); }

    bool operator==(const CIntegrationClass&) const = default;

private:
    std::vector<CIntegrationRoutine> m_routines;
    QString m_name;
    QStringList m_access;
    QStringList m_comment;
    QStringList m_commonCode;
};

} // namespace tw::definitions
