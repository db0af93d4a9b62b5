// The exported C functions: argument checks, conversion of results into
// caller buffers and library-allocated lists, and the guard that keeps C++
// exceptions (only memory exhaustion is expected) inside the library.

#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"

#include "libs/odbc/src/CatalogueOperations.h"
#include "libs/odbc/src/DataSourceFunctions.h"
#include "libs/odbc/src/MultiString.h"
#include "libs/odbc/src/OdbcErrorText.h"
#include "libs/odbc/src/ReadCursor.h"
#include "libs/odbc/src/RecordOperations.h"

#include <cstdlib>
#include <exception>
#include <new>

using namespace tw::odbc;

namespace {

// Counts the NUL: personalFolder refuses a folder of 1024 bytes or more, so a path it returns is
// never cut by the copy.
constexpr size_t kPathBufferSize = 1024;
// Callers' count buffers are taken to have this size; an int of up to ten digits fits with its
// NUL.
constexpr size_t kCountBufferSize = 16;

// Null and empty text become the same empty view, so the operations can't tell them apart. The
// view points into the caller's memory and ends at the first NUL.
std::string_view arg(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

DataSource dataSource(const char* dsn, const char* connect)
{
    return DataSource { arg(dsn), arg(connect) };
}

// Runs before any work, so an export that fails early leaves null rather than an old pointer that
// the caller might free again. If memory runs out between two lists, the earlier one is already
// set, so callers have to free non-null outputs whatever the result.
void clearOut(std::initializer_list<char**> outs)
{
    for (char** out : outs) {
        if (out) {
            *out = nullptr;
        }
    }
}

// A null `out` means the caller doesn't want this list, and nothing is allocated. An empty list
// still gives a buffer, holding just the final NUL. Entries may themselves be empty and then look
// like the end of the list, so callers need the returned count to know its length.
void setList(char** out, const std::vector<std::string>& entries)
{
    if (out) {
        *out = MultiStringFromArray(entries);
    }
}

void setNumbers(char** out, const std::vector<long>& numbers)
{
    if (out) {
        *out = NumberListFromArray(numbers);
    }
}

// Runs `body`; an exception becomes `failure` with its reason in `error`.
template <typename Body> int guarded(char* error, int failure, Body body) noexcept
{
    // std::bad_alloc derives from std::exception, so its handler has to come first. Its text is a
    // literal and needs no new memory.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        writeErrorText(error, "Out of memory");
    } catch (const std::exception& exception) {
        writeErrorText(error, exception.what());
    } catch (...) {
        writeErrorText(error, "Unexpected error");
    }
    return failure;
}

// The common shape of exports that report through `error`.
template <typename Body> int reporting(char* error, int failure, Body body) noexcept
{
    // The message is written after success as well, which empties the caller's buffer when there
    // is nothing to report. If `body` throws, its message is lost and guarded writes the reason
    // instead. A non-null `error` must have room for kErrorBufferSize bytes.
    return guarded(error, failure, [&] {
        std::string message;
        const int result = body(message);
        writeErrorText(error, message);
        return result;
    });
}

} // namespace

extern "C" {

void ODBCFreeString(char* buffer)
{
    // Matches the malloc behind the returned lists and texts; free accepts null, so outputs that
    // were never set can be passed too.
    std::free(buffer);
}

int ODBCAuthSvrConnect(void)
{
    return 0;
}

int ODBCExecuteSQL(const char* dsn, const char* connect, const char* statement, char* error)
{
    return reporting(
        error, 0, [&](std::string& message) { return executeSql(dataSource(dsn, connect), arg(statement), message); });
}

int ODBCListAllDataSources(const char* kind, char** names, char** descriptions, char* error)
{
    clearOut({ names, descriptions });
    // Failure is -1 here because 0 is a valid count of data sources.
    return reporting(error, -1, [&](std::string& message) {
        std::vector<std::string> nameList;
        std::vector<std::string> descriptionList;
        const int count = listAllDataSources(arg(kind), nameList, descriptionList, message);
        if (count >= 0) {
            setList(names, nameList);
            setList(descriptions, descriptionList);
        }
        return count;
    });
}

int ODBCGetDSNInfo(const char* dsn, const char* cursorLibrary, char** labels, char** values, char* error)
{
    clearOut({ labels, values });
    return reporting(error, 0, [&](std::string& message) {
        std::vector<std::string> labelList;
        std::vector<std::string> valueList;
        const int count = getDsnInfo(arg(dsn), arg(cursorLibrary), labelList, valueList, message);
        // Both lists are set even when the count is 0, so a failed query still hands out two empty
        // lists that the caller must free.
        setList(labels, labelList);
        setList(values, valueList);
        return count;
    });
}

int ODBCCreateAccessSystemDSN(const char* name, const char* description, const char* file, char* error)
{
    return reporting(error, 0,
        [&](std::string& message) { return createSystemDsn(arg(name), arg(description), arg(file), message); });
}

int ODBCCopyDatabase(const char* source, const char* destination, int overwrite, char* error)
{
    return reporting(error, 0,
        [&](std::string& message) { return copyDatabase(arg(source), arg(destination), overwrite != 0, message); });
}

int ODBCGetPersonalFolder(const char* company, const char* product, char* path)
{
    // There is no error buffer, so the result alone tells of failure. A refused name or a folder
    // that can't be made leaves an empty path, while an exception leaves `path` as it was.
    return guarded(nullptr, 0, [&] {
        std::string folder;
        const int result = personalFolder(arg(company), arg(product), kPathBufferSize, folder);
        copyToBuffer(path, kPathBufferSize, folder);
        return result;
    });
}

int ODBCAddRecord(const char* dsn, const char* connect, const char* table, const char* record, char* error)
{
    // `record` is passed as a raw pointer because it is a multi-string: arg would end it at the
    // first NUL and lose the later entries.
    return reporting(error, 0,
        [&](std::string& message) { return addRecord(dataSource(dsn, connect), arg(table), record, message); });
}

int ODBCUpdateRecord(
    const char* dsn, const char* connect, const char* table, const char* filter, const char* record, char* error)
{
    return reporting(error, 0, [&](std::string& message) {
        // This export and ODBCUpdateRecords share one operation and differ only in the flag, false
        // here and true there.
        return updateRecords(dataSource(dsn, connect), arg(table), arg(filter), record, false, message);
    });
}

int ODBCUpdateRecords(
    const char* dsn, const char* connect, const char* table, const char* filter, const char* record, char* error)
{
    return reporting(error, 0, [&](std::string& message) {
        return updateRecords(dataSource(dsn, connect), arg(table), arg(filter), record, true, message);
    });
}

int ODBCDeleteByField(
    const char* dsn, const char* connect, const char* table, const char* field, const char* values, char* error)
{
    return reporting(error, 0, [&](std::string& message) {
        // `values` stays a raw pointer, as its entries are separated by NULs. A null pointer is
        // allowed and acts as a list with one empty value.
        return deleteByField(dataSource(dsn, connect), arg(table), arg(field), values, message);
    });
}

int ODBCDeleteAllRecords(const char* dsn, const char* connect, const char* table, const char* filter, char* error)
{
    return reporting(error, 0, [&](std::string& message) {
        // A null filter arrives as an empty one. If it is accepted, the DELETE has no WHERE
        // clause.
        return deleteAllRecords(dataSource(dsn, connect), arg(table), arg(filter), message);
    });
}

int ODBCRecordExists(const char* dsn, const char* connect, const char* table, const char* filter, char* error)
{
    return reporting(error, 0,
        [&](std::string& message) { return recordExists(dataSource(dsn, connect), arg(table), arg(filter), message); });
}

int ODBCListAllTables(const char* dsn, const char* connect, char** names, char** types, char** qualifiers,
    char** owners, char** remarks, char* error)
{
    clearOut({ names, types, qualifiers, owners, remarks });
    return reporting(error, -1, [&](std::string& message) {
        std::vector<CODBCTables::Row> tables;
        const int count = listAllTables(dataSource(dsn, connect), tables, message);
        if (count >= 0) {
            // One list per output, filled row by row, so entry n of every list describes the same
            // table.
            std::vector<std::string> lists[5];
            for (const CODBCTables::Row& row : tables) {
                lists[0].push_back(row.name);
                lists[1].push_back(row.type);
                lists[2].push_back(row.qualifier);
                lists[3].push_back(row.owner);
                lists[4].push_back(row.remarks);
            }
            // Must keep the order of the pushes above, since lists and outputs are paired by index
            // alone.
            char** outs[] = { names, types, qualifiers, owners, remarks };
            for (size_t i = 0; i < 5; ++i) {
                setList(outs[i], lists[i]);
            }
        }
        return count;
    });
}

int ODBCListAllColumns(const char* dsn, const char* connect, const char* table, char** names, char** remarks,
    char** owners, char** qualifiers, char** tableNames, char** typeNames, char** dataTypes, char** lengths,
    char** precisions, char** nullables, char** scales, char** radixes, char* error)
{
    // These two arrays, rowTexts and rowNumbers are paired by index, so a new or moved column must
    // change in both the output array and the row array. The bound 6 and the clearOut list have to
    // follow.
    char** texts[] = { names, remarks, owners, qualifiers, tableNames, typeNames };
    char** numbers[] = { dataTypes, lengths, precisions, nullables, scales, radixes };
    clearOut({ names, remarks, owners, qualifiers, tableNames, typeNames, dataTypes, lengths, precisions, nullables,
        scales, radixes });
    return reporting(error, -1, [&](std::string& message) {
        std::vector<CODBCColumns::Row> columns;
        const int count = listAllColumns(dataSource(dsn, connect), arg(table), columns, message);
        if (count >= 0) {
            std::vector<std::string> textLists[6];
            std::vector<long> numberLists[6];
            for (const CODBCColumns::Row& row : columns) {
                // Pointers to the row's strings, which avoids a copy before push_back makes the
                // one that is kept.
                const std::string* rowTexts[]
                    = { &row.columnName, &row.remarks, &row.owner, &row.qualifier, &row.tableName, &row.typeName };
                const long rowNumbers[]
                    = { row.dataType, row.length, row.precision, row.nullable, row.scale, row.radix };
                for (size_t i = 0; i < 6; ++i) {
                    textLists[i].push_back(*rowTexts[i]);
                    numberLists[i].push_back(rowNumbers[i]);
                }
            }
            for (size_t i = 0; i < 6; ++i) {
                setList(texts[i], textLists[i]);
                setNumbers(numbers[i], numberLists[i]);
            }
        }
        return count;
    });
}

int ODBCSQLGetTypeInfo(const char* dsn, const char* connect, char** report)
{
    clearOut({ report });
    return guarded(nullptr, 0, [&] {
        const std::vector<std::string> lines = typeInfoReport(dataSource(dsn, connect));
        setList(report, lines);
        // The result is the number of report lines, so 0 stands for an empty report as well as for
        // an exception; only the exception leaves `report` null.
        return static_cast<int>(lines.size());
    });
}

int ODBCCreateTable(
    const char* dsn, const char* connect, const char* table, const char* columns, char* error, char** statement)
{
    clearOut({ statement });
    return reporting(error, 0, [&](std::string& message) {
        std::string text;
        const int result = createTable(dataSource(dsn, connect), arg(table), arg(columns), text, message);
        // Depends on the text and not on the result, so a caller can receive the statement even
        // when creating the table failed.
        if (statement && !text.empty()) {
            *statement = allocateText(text);
        }
        return result;
    });
}

int ODBCxReadPrepare(const char* dsn, const char* connect, const char* source, const char* filter, char* error)
{
    return reporting(error, 0, [&](std::string& message) {
        // Callers get no handle: the later read exports work on the same ReadCursor::instance().
        // The delete operations end that cursor too, so a read can't continue across them.
        return ReadCursor::instance().prepare(dataSource(dsn, connect), arg(source), arg(filter), message);
    });
}

int ODBCxReadNext(char** values, char* error)
{
    clearOut({ values });
    return reporting(error, 0, [&](std::string& message) {
        std::vector<std::string> row;
        const int result = ReadCursor::instance().next(row, message);
        // Without a row `values` keeps the null from clearOut, and the caller has nothing to free.
        if (result) {
            setList(values, row);
        }
        return result;
    });
}

int ODBCxReadNextEx(char** values, char* rowCount, int* entryCount, char* error)
{
    clearOut({ values });
    return reporting(error, 0, [&](std::string& message) {
        std::vector<std::string> entries;
        int rows = 0;
        const int result = ReadCursor::instance().nextBlock(entries, rows, message);
        // On a zero result both counts keep whatever the caller had in them. On success the row
        // count is written as decimal text, and entryCount gives the number of values in the list,
        // not of rows.
        if (result) {
            setList(values, entries);
            copyToBuffer(rowCount, kCountBufferSize, std::to_string(rows));
            if (entryCount) {
                *entryCount = static_cast<int>(entries.size());
            }
        }
        return result;
    });
}

int ODBCxReadColumns(char* count, char** names)
{
    clearOut({ names });
    return guarded(nullptr, 0, [&] {
        std::vector<std::string> columns;
        // Without columns `count` isn't written and `names` stays null, so the result must be
        // checked first.
        if (!ReadCursor::instance().columns(columns)) {
            return 0;
        }
        copyToBuffer(count, kCountBufferSize, std::to_string(columns.size()));
        setList(names, columns);
        return 1;
    });
}

int ODBCxReadEnd(void)
{
    // The result is 1 whether or not a read was in progress.
    ReadCursor::instance().end();
    return 1;
}

} // extern "C"
