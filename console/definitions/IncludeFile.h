#pragma once
// CIncludeFile: one include file, a named block of script text with its own
// access-control list, which other definitions pull into their scripts with
// "#include" lines. A plain value: copies are deep.

#include <QString>
#include <QStringList>

namespace tw::definitions {

class CIncludeFile {
public:
    void Copy(const CIncludeFile& other) { *this = other; }
    // Empty title, no lines, no access entries.
    void Clear() { *this = CIncludeFile(); }

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QStringList& GetLines() const { return m_lines; }
    void SetLines(const QStringList& lines) { m_lines = lines; }
    void AddLine(const QString& line) { m_lines.append(line); }
    // Access-control entries in their stored text form.
    const QStringList& GetAccess() const { return m_access; }
    void SetAccess(const QStringList& access) { m_access = access; }
    void AddAccess(const QString& entry) { m_access.append(entry); }

    bool operator==(const CIncludeFile&) const = default;

private:
    QStringList m_access;
    QString m_title;
    QStringList m_lines;
};

} // namespace tw::definitions
