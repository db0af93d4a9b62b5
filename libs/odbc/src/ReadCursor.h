#pragma once
// The one read cursor of the process: a connection and a forward-only
// recordset on it that callers read row by row or in blocks across calls.
// Deleting exports end it. Not thread-safe: callers serialise every use.

#include "libs/odbc/src/DataSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

class CODBCDynamicRecordset;
class OdbcConnection;

class ReadCursor {
public:
    static ReadCursor& instance();
    ~ReadCursor();

    // Ends the present cursor and opens one on `sourceText` (a statement
    // that starts with "select ", or a table name) restricted by `filter`.
    int prepare(const DataSource& source, std::string_view sourceText, std::string_view filter, std::string& error);
    // The texts of the current row, then moves on. At the end: 0 with
    // "No more records.", or with the driver's message when a row could not
    // be fetched (the rows before it were read; the rest are not).
    int next(std::vector<std::string>& values, std::string& error);
    // Rows until 1000 of them, the end, or 1,048,576 UTF-16 units were read.
    int nextBlock(std::vector<std::string>& values, int& rows, std::string& error);
    // The bracketed column names; 0 without a cursor.
    int columns(std::vector<std::string>& names) const;
    void end();

private:
    ReadCursor() = default;

    // False with the message when there is no row to read.
    bool checkRow(std::string& error) const;
    // Appends the texts of the current row and moves on; the bytes appended.
    size_t takeRow(std::vector<std::string>& values);

    // Declared in this order so the recordset closes before its connection.
    std::unique_ptr<OdbcConnection> m_database;
    std::unique_ptr<CODBCDynamicRecordset> m_recordset;
    std::string m_failure; // why the rows ended early; empty at their true end
};

} // namespace tw::odbc
