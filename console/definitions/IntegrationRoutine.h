#pragma once
// CIntegrationRoutine: one routine of an integration class, a name and its
// Perl code lines. A plain value: copies are deep.

#include <QString>
#include <QStringList>

namespace tw::definitions {

class CIntegrationRoutine {
public:
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QStringList& GetLines() const { return m_lines; }
    void SetLines(const QStringList& lines) { m_lines = lines; }
    void AddLine(const QString& line) { m_lines.append(line); }
    void CopyFrom(const CIntegrationRoutine& other) { *this = other; }
    void Clear() { *this = CIntegrationRoutine(); }

    bool operator==(const CIntegrationRoutine&) const = default;

private:
    QString m_name;
    QStringList m_lines;
};

} // namespace tw::definitions
