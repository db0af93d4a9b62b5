#include "agentmodule/src/odbc/OdbcRecordReader.h"

#include "agentmodule/src/odbc/LibraryArguments.h"
#include "agentmodule/src/odbc/LibraryText.h"
#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace tw::agentmodule::odbc {

namespace {

using OdbcText = LibraryText<::ODBCFreeString>;

// The library writes counts as decimal texts into buffers of this size.
using CountText = std::array<char, 256>;

long countOf(const CountText& text)
{
    return decimalNumber(std::string(text.data()));
}

// Stores the batch's rows; false when `max` was reached.
bool storeBatch(const char* list, long rows, long entries, std::vector<Field>& fields,
    std::optional<std::size_t> keyColumn, std::optional<long> max, long& recordNumber, RecordHash& values)
{
    // The entry count bounds the walk, so a batch that holds fewer values
    // than rows times columns is never read past its end.
    if (!fields.empty())
        rows = std::min(rows, entries / static_cast<long>(fields.size()));
    ListWalker walker(list);
    std::string key;
    for (long row = 0; row < rows; ++row) {
        key.clear();
        for (std::size_t column = 0; column < fields.size(); ++column) {
            fields[column].value = walker.next();
            if (column == keyColumn)
                key = fields[column].value;
        }
        if (key.empty())
            key = std::to_string(recordNumber);
        values.storeRecord(key, fields);
        ++recordNumber;
        if (max && recordNumber >= *max)
            return false;
    }
    return true;
}

bool readAllRecords(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, const std::string& keyField, std::optional<long> max, RecordHash& values,
    std::string& error)
{
    values.clear();
    error.clear();
    ErrorBuffer prepareError;
    const int opened
        = ::ODBCxReadPrepare(dsn.c_str(), connect.c_str(), table.c_str(), filter.c_str(), prepareError.get());
    error = prepareError.text();
    if (!opened)
        return false;

    CountText columnCount {};
    OdbcText names;
    if (::ODBCxReadColumns(columnCount.data(), names.out())) {
        std::vector<Field> fields;
        std::optional<std::size_t> keyColumn;
        ListWalker nameWalker(names.get());
        const long count = nameWalker.atNull() ? 0 : countOf(columnCount);
        for (long i = 0; i < count; ++i) {
            fields.push_back({ nameWalker.next(), {} });
            if (fields.back().name == keyField)
                keyColumn = fields.size() - 1;
        }
        long recordNumber = 0;
        for (bool more = true; more;) {
            CountText rowCount {};
            OdbcText batch;
            int entries = 0;
            ErrorBuffer readError;
            if (!::ODBCxReadNextEx(batch.out(), rowCount.data(), &entries, readError.get()))
                break;
            more = storeBatch(batch.get(), countOf(rowCount), entries, fields, keyColumn, max, recordNumber, values);
        }
    }
    names.release();
    ::ODBCxReadEnd();
    return true;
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

} // namespace tw::agentmodule::odbc
