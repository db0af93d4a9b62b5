#pragma once
// CAgentGroup: one group of the user's agent definitions: a name, whether
// it is enabled, and its members, agent titles in the order stored. A
// plain value; names are compared whole and case-sensitively.

#include <QString>
#include <QStringList>

namespace tw::connections {

class CAgentGroup {
public:
    // Enabled, no name, no members.
    CAgentGroup() = default;

    void Reset() { *this = CAgentGroup(); }
    void CopyFrom(const CAgentGroup& other) { *this = other; }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QStringList& GetMembers() const { return m_members; }
    void SetMembers(const QStringList& members) { m_members = members; }
    void AddMember(const QString& title) { m_members.append(title); }

    bool operator==(const CAgentGroup&) const = default;

private:
    bool m_enabled = true;
    QString m_name;
    QStringList m_members;
};

} // namespace tw::connections
