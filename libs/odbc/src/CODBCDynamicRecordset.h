#pragma once
// A recordset over any table or query whose fields are made at run time from
// the description of the result: one CODBCDynamicField per result column.
// Every value reads and sets as text (see CODBCDynamicField).
//
// Open types: a snapshot reads all selected rows at open, so changes made
// through it never disturb the walk; forward-only reads row by row.
// A snapshot of a table (SetTable) that is neither read-only nor append-only
// can Edit, Update and Delete its current row (see RowLocator); AddNew works
// on any table recordset.
//
// Lifetime: the recordset uses the connection it was made on, which must
// outlive it. Not thread-safe.

#include "base/Result.h"
#include "libs/odbc/src/BoundColumns.h"
#include "libs/odbc/src/CODBCDynamicField.h"
#include "libs/odbc/src/RecordWriter.h"
#include "libs/odbc/src/RowLocator.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

class OdbcConnection;
class Statement;

class CODBCDynamicRecordset {
public:
    enum class OpenType { Snapshot, ForwardOnly };
    enum Options : unsigned { None = 0, ReadOnly = 1, AppendOnly = 2 };

    explicit CODBCDynamicRecordset(OdbcConnection& connection);
    ~CODBCDynamicRecordset();
    CODBCDynamicRecordset(const CODBCDynamicRecordset&) = delete;
    CODBCDynamicRecordset& operator=(const CODBCDynamicRecordset&) = delete;

    // What Open runs: the rows of a table (its name is quoted) ...
    void SetTable(std::string table);
    // ... or a whole SELECT statement, run as given.
    void SetSQL(std::string statement);
    // An SQL condition appended with WHERE; empty for none.
    void SetFilter(std::string filter) { m_filter = std::move(filter); }

    // Makes the fields from the column catalogue of `table`, so that Open
    // selects exactly those columns. True when the table has a column.
    Result<bool> LoadFieldsFromCatalogue(std::string_view table);

    // Runs the statement and describes its result. An append-only open
    // selects no rows.
    Status Open(OpenType type, unsigned options = None);
    bool IsOpen() const { return m_statement != nullptr; }
    bool IsEOF() const { return m_eof; }
    // The next row; at the end IsEOF() turns true.
    Status MoveNext();

    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    const CODBCDynamicField& Field(int n) const { return m_fields[static_cast<size_t>(n)]; }
    // The field named "[" + column + "]", or -1.
    int FindField(std::string_view column, bool ignoreCase) const;

    int GetFieldText(int n, std::string& text, bool longBinary) const;
    // The same, but a text field hands its value over and reads NULL until the next move.
    int TakeFieldText(int n, std::string& text, bool longBinary);
    int SetFieldText(int n, std::string_view text, std::string& message, bool longBinary);
    // Finds the field ignoring case; "Field "%s" not found." when none.
    int SetFieldTextByName(std::string_view column, std::string_view text, std::string& message, bool longBinary);

    // Starts a new record with every field NULL.
    void AddNew();
    // Starts changing the current row.
    void Edit();
    // Stores the new or changed record: false when nothing was stored (no
    // field set, or the row was no longer found).
    Result<bool> Update();
    // Deletes the current row; false when it was no longer found.
    Result<bool> Delete();

    // Closes the statement and drops the fields.
    void Close();

private:
    enum class EditMode { None, Adding, Editing };

    std::string selectStatement() const;
    Status describeResult();
    Status fetchRow(bool& found);
    void loadSnapshotRow();

    OdbcConnection& m_connection;
    std::string m_table;
    std::string m_sql;
    std::string m_filter;
    std::vector<CODBCDynamicField> m_fields;
    std::vector<CODBCDynamicField> m_hidden; // pseudo key columns
    BoundColumns m_bound; // declared before the statement, which is bound to it
    std::unique_ptr<Statement> m_statement;
    std::optional<RowLocator> m_locator;
    std::unique_ptr<RecordWriter> m_writer;
    OpenType m_type = OpenType::Snapshot;
    std::vector<std::vector<FieldValue>> m_rows; // snapshot rows, hidden values last
    size_t m_row = 0;
    bool m_eof = true;
    EditMode m_editMode = EditMode::None;
    std::vector<CODBCDynamicField> m_original;
    std::vector<CODBCDynamicField> m_originalHidden;
};

} // namespace tw::odbc
