/*
 * Scans script lines for the names they refer to and gathers them in two lists without duplicates.
 * Include lines and class directives are tested separately for each line, and both paths end in
 * the same case-insensitive append, which callers can also reach directly with a name.
 */
#include "console/scripts/ReferenceCollector.h"

namespace tw::scripts {
namespace ReferenceCollector {

void addOnce(QStringList& names, const QString& name)
{
    if (!names.contains(name, Qt::CaseInsensitive))
        names.append(name);
}

} // namespace ReferenceCollector

void CReferenceCollector::Collect(const QStringList& lines)
{
    static const QString kInclude = QStringLiteral("#include ");
    static const QString kClass = QStringLiteral("@{{CUSTOM_CLASS_");
    static const QString kNewline = QStringLiteral("\\n");
    static const QString kDirectives[]
        = { QStringLiteral("@{{CUSTOM_CLASS_CURRENT"), QStringLiteral("@{{CUSTOM_CLASS_NAME"),
              QStringLiteral("@{{CUSTOM_CLASS_REFRESH_NAME"), QStringLiteral("@{{CUSTOM_CLASS_REQUIRE_NAME") };
    for (const QString& line : lines) {
        if (line.startsWith(kInclude))
            AddInclude(line.mid(kInclude.size()).trimmed());
        // The four directives share this beginning, so a line without it needs no inner loop.
        if (!line.contains(kClass))
            continue;
        for (const QString& directive : kDirectives) {
            const qsizetype at = line.indexOf(directive);
            if (at < 0)
                continue;
            // The name runs from the end of the directive to the next backslash-n: for
            // "@{{CUSTOM_CLASS_NAME Disk\n" it is "Disk" after trimming.
            const qsizetype start = at + directive.size();
            const qsizetype end = line.indexOf(kNewline, start);
            AddClass(end < 0 ? QString() : line.mid(start, end - start).trimmed());
        }
    }
}

void CReferenceCollector::AddInclude(const QString& name)
{
    ReferenceCollector::addOnce(m_includes, name);
}

void CReferenceCollector::AddClass(const QString& name)
{
    ReferenceCollector::addOnce(m_classes, name);
}

} // namespace tw::scripts
