/*
 * Copies each record's field views into strings of its own, appending without merging equal keys,
 * and notes when a wrapper has emptied it.
 */
#include "agentmodule/src/odbc/RecordsCollector.h"

namespace tw::quenra::odbc {

void RecordsCollector::clear()
{
    m_records.clear();
    // Nothing sets this back to false, so each wrapper call needs a new collector.
    m_cleared = true;
}

void RecordsCollector::storeRecord(std::string_view key, std::span<const Field> fields)
{
    KeyedRecord record { std::string(key), {} };
    record.fields.reserve(fields.size());
    for (const Field& field : fields)
        record.fields.push_back({ std::string(field.name), std::string(field.value) });
    m_records.push_back(std::move(record));
}

} // namespace tw::quenra::odbc
