#include "agentmodule/src/odbc/OdbcRecordReader.h"

#include "agentmodule/src/odbc/LibraryArguments.h"
#include "agentmodule/src/odbc/LibraryText.h"
#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace tw::quenra::odbc {

namespace {

using OdbcText = LibraryText<::ODBCFreeString>;

// The library writes counts as decimal texts into buffers of this size.
using CountText = std::array<char, 256>;

long countOf(const CountText& text)
{
    return decimalNumber(std::string(text.data()));
}

// The records of one call: the column table, the key column and how many
// records were read so far.
class RecordStore {
public:
    RecordStore(RecordHash& values, std::optional<long> max)
        : m_values(values)
        , m_max(max)
    {
    }

    void addColumn(std::string_view name, const std::string& keyField)
    {
        m_fields.push_back({ name, {} });
        if (name == keyField)
            m_keyColumn = m_fields.size() - 1;
    }

    // Stores the batch's rows; false once `max` records were read.
    bool storeBatch(const char* list, long rows, long entries)
    {
        // The entry count bounds the walk, so a batch that holds fewer values
        // than rows times columns is never read past its end.
        if (!m_fields.empty())
            rows = std::min(rows, entries / static_cast<long>(m_fields.size()));
        ListWalker walker(list);
        for (long row = 0; row < rows; ++row) {
            // A max of 0 or less stores no record.
            if (m_max && m_recordNumber >= *m_max)
                return false;
            m_key.clear();
            for (std::size_t column = 0; column < m_fields.size(); ++column) {
                m_fields[column].value = walker.next();
                if (column == m_keyColumn)
                    m_key = m_fields[column].value;
            }
            if (m_key.empty())
                m_key = std::to_string(m_recordNumber);
            m_values.storeRecord(m_key, m_fields);
            ++m_recordNumber;
            if (m_max && m_recordNumber >= *m_max)
                return false;
        }
        return true;
    }

private:
    RecordHash& m_values;
    std::optional<long> m_max;
    std::vector<Field> m_fields;
    std::optional<std::size_t> m_keyColumn;
    std::string m_key;
    long m_recordNumber = 0;
};

bool readAllRecords(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, const std::string& keyField, std::optional<long> max, RecordHash& values,
    std::string& error)
{
    values.clear();
    error.clear();
    if (!wholeTexts({ dsn, connect, table, filter, keyField }, {}, error))
        return false;
    ErrorBuffer prepareError;
    const int opened
        = ::ODBCxReadPrepare(dsn.c_str(), connect.c_str(), table.c_str(), filter.c_str(), prepareError.get());
    error = prepareError.text();
    if (!opened)
        return false;

    bool complete = true;
    CountText columnCount {};
    OdbcText names;
    if (::ODBCxReadColumns(columnCount.data(), names.out())) {
        RecordStore store(values, max);
        ListWalker nameWalker(names.get());
        const long count = nameWalker.atNull() ? 0 : countOf(columnCount);
        for (long i = 0; i < count; ++i)
            store.addColumn(nameWalker.next(), keyField);
        for (bool more = true; more;) {
            CountText rowCount {};
            OdbcText batch;
            int entries = 0;
            ErrorBuffer readError;
            if (!::ODBCxReadNextEx(batch.out(), rowCount.data(), &entries, readError.get())) {
                // Rows that end with the driver's message are not all of them.
                if (readError.text() != QUENRA_ODBC_NO_MORE_RECORDS) {
                    error = readError.text();
                    complete = false;
                }
                break;
            }
            more = store.storeBatch(batch.get(), countOf(rowCount), entries);
        }
    }
    names.release();
    ::ODBCxReadEnd();
    return complete;
}

} // namespace

bool ODBCAllRecords(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, const std::string& keyField, RecordHash& values, std::string& error)
{
    return readAllRecords(dsn, connect, table, filter, keyField, std::nullopt, values, error);
}

bool ODBCAllRecordsEx(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, const std::string& keyField, const std::string& max, RecordHash& values,
    std::string& error)
{
    return readAllRecords(dsn, connect, table, filter, keyField, decimalNumber(max), values, error);
}

} // namespace tw::quenra::odbc
