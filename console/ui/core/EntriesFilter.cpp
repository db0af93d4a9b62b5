/*
 * Normalises the filter once at construction, then lower-cases each entry as it is compared.
 * Entries are not trimmed, and Apply returns them with their original case.
 */
#include "console/ui/core/EntriesFilter.h"

namespace tw::ui {

EntriesFilter::EntriesFilter(const QString& filterText)
    : m_text(filterText.toLower().trimmed())
{
}

bool EntriesFilter::Matches(const QString& entry) const
{
    return m_text.isEmpty() || entry.toLower().contains(m_text);
}

QStringList EntriesFilter::Apply(const QStringList& entries) const
{
    QStringList passed;
    for (const QString& entry : entries) {
        if (Matches(entry))
            passed.append(entry);
    }
    return passed;
}

} // namespace tw::ui
