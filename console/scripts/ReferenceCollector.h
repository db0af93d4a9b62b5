#pragma once
// CReferenceCollector: the names a definition's scripts pull in from other
// definitions: include files ("#include <name>" at the start of a line) and
// integration classes (the "@{{CUSTOM_CLASS_CURRENT", "_NAME",
// "_REFRESH_NAME" and "_REQUIRE_NAME" directives, each followed by a name
// and the two characters backslash and n, as written inside a print
// statement). Each list holds a name once, compared without regard to case,
// written as first met; the lists grow over any number of Collect calls.
// A directive with no backslash-n after it gives the empty name (once).

#include <QStringList>

namespace tw::scripts {

class CReferenceCollector {
public:
    virtual ~CReferenceCollector() = default;

    void Collect(const QStringList& lines);
    void AddInclude(const QString& name);
    void AddClass(const QString& name);
    const QStringList& GetIncludes() const { return m_includes; }
    const QStringList& GetClasses() const { return m_classes; }

private:
    QStringList m_includes;
    QStringList m_classes;
};

} // namespace tw::scripts
