/*
 * Runs a query on a table or a given statement, walks its rows and stores changes to a table.
 * SetTable or SetSQL names the source; Open then runs the statement, describes its columns into
 * fields, binds the leading ones and, unless AppendOnly is set, reads the first row or, for a
 * snapshot, the whole result. MoveNext only goes forward. A change takes AddNew or Edit, then the
 * field setters, then Update, with m_editMode carrying the state between the calls. Pseudo columns
 * that identify a row follow the visible fields in m_hidden, and the code relies on that order
 * throughout.
 */
#include "libs/odbc/src/CODBCDynamicRecordset.h"

#include "libs/odbc/src/CODBCColumns.h"
#include "platform/codec/CharClass.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcDiagnostics.h"
#include "platform/odbc/OdbcText.h"
#include "platform/odbc/Statement.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::odbc {

namespace codbc_dynamic_recordset {

// psqlODBC describes BOOLEAN columns as texts ("1" and "0") unless told
// otherwise; their type name says they are bits.
SQLSMALLINT bitWhereBoolean(SQLSMALLINT sqlType, std::string_view typeName)
{
    // The type name is considered only for the four short character types, so a column already
    // reported as a bit or a number keeps its type.
    const bool text = sqlType == SQL_CHAR || sqlType == SQL_VARCHAR || sqlType == SQL_WCHAR || sqlType == SQL_WVARCHAR;
    return text && text::EqualsNoCaseAscii(typeName, "bool") ? SQLSMALLINT { SQL_BIT } : sqlType;
}

std::string resultTypeName(Statement& statement, SQLUSMALLINT column)
{
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    // The size is passed in bytes, as this function expects, not in characters. A failure gives an
    // empty name, which leaves the column's reported type in force.
    if (!succeeded(
            SQLColAttributeW(statement.handle(), column, SQL_DESC_TYPE_NAME, name, sizeof(name), &length, nullptr))) {
        return {};
    }
    return fromWide(name);
}

} // namespace codbc_dynamic_recordset

using namespace codbc_dynamic_recordset;

CODBCDynamicRecordset::CODBCDynamicRecordset(OdbcConnection& connection)
    : m_connection(connection)
{
}

CODBCDynamicRecordset::~CODBCDynamicRecordset() = default;

void CODBCDynamicRecordset::SetTable(std::string table)
{
    m_table = std::move(table);
    // An empty m_sql is what marks a table source in Open and selectStatement, so setting either
    // source clears the other.
    m_sql.clear();
}

void CODBCDynamicRecordset::SetSQL(std::string statement)
{
    m_sql = std::move(statement);
    m_table.clear();
}

// Replaces the fields with the table's columns and returns whether there are any. A failed read
// leaves the fields alone. A negative length becomes 0, which fields take as an unknown size.
Result<bool> CODBCDynamicRecordset::LoadFieldsFromCatalogue(std::string_view table)
{
    auto columns = CODBCColumns::read(m_connection, table);
    if (!columns) {
        return columns.status();
    }
    m_fields.clear();
    for (const CODBCColumns::Row& row : columns->rows) {
        m_fields.emplace_back(row.columnName, bitWhereBoolean(static_cast<SQLSMALLINT>(row.dataType), row.typeName),
            static_cast<SQLULEN>(row.length < 0 ? 0 : row.length), static_cast<SQLSMALLINT>(row.scale),
            static_cast<SQLSMALLINT>(row.nullable));
    }
    return !m_fields.empty();
}

// Loaded fields are selected by name, otherwise "*" is used. With fields a and b, a pseudo column
// p and the filter x=1 on table t, the text is, apart from quoting, SELECT a, b, p FROM t WHERE
// x=1. Pseudo columns come last because describeResult tells them apart by position.
std::string CODBCDynamicRecordset::selectStatement() const
{
    std::string sql = m_sql;
    if (sql.empty()) {
        std::string columns;
        for (const CODBCDynamicField& field : m_fields) {
            columns += (columns.empty() ? "" : ", ") + m_connection.quoteIdentifier(field.columnName());
        }
        if (columns.empty()) {
            columns = "*";
        }
        if (m_locator) {
            for (const std::string& pseudo : m_locator->pseudoColumns()) {
                columns += ", " + m_connection.quoteIdentifier(pseudo);
            }
        }
        sql = "SELECT " + columns + " FROM " + m_connection.quoteIdentifier(m_table);
    }
    if (!m_filter.empty()) {
        sql += " WHERE " + m_filter;
    }
    return sql;
}

Status CODBCDynamicRecordset::Open(OpenType type, unsigned options)
{
    // The statement goes first, as its bindings point into the buffers of m_bound, which bind()
    // replaces further down.
    m_statement.reset();
    m_rows.clear();
    m_eof = true;
    m_editMode = EditMode::None;
    m_type = type;
    m_locator.reset();
    m_writer.reset();
    const bool tableSource = m_sql.empty();
    // Only an editable table snapshot looks for a way to identify its rows. Without a locator,
    // Update refuses edits and Delete refuses altogether, while inserts need just the writer.
    if (tableSource && type == OpenType::Snapshot && (options & (ReadOnly | AppendOnly)) == 0) {
        auto locator = RowLocator::find(m_connection, m_table);
        if (!locator) {
            return locator.status();
        }
        m_locator = std::move(*locator);
    }
    if (tableSource && (options & ReadOnly) == 0) {
        m_writer = std::make_unique<RecordWriter>(m_connection, m_table);
    }
    // Asked before the statement runs, as some drivers run one statement at a
    // time, and only where rows are read.
    auto textForm = BoundColumns::TextForm::Utf16;
    if ((options & AppendOnly) == 0 && m_connection.narrowTextIsUtf8()) {
        // A driver that gives no wide text has its texts bound narrow whatever their size.
        textForm = !m_connection.givesWideText()
                || (m_connection.infoInteger(SQL_GETDATA_EXTENSIONS).value_or(0) & SQL_GD_BOUND) != 0
            ? BoundColumns::TextForm::Utf8
            : BoundColumns::TextForm::Utf8WhereItFits;
    }
    m_statement = std::make_unique<Statement>(m_connection);
    Status status = m_statement->execDirect(selectStatement());
    // Binding needs the kinds and sizes from the description, and has to be in place before the
    // first fetch.
    if (status) {
        status = describeResult();
    }
    if (status) {
        std::vector<const CODBCDynamicField*> columns;
        // Visible fields first, then hidden ones: the same order as the columns in the SELECT,
        // which bind() numbers from 1.
        for (const auto* list : { &m_fields, &m_hidden }) {
            for (const CODBCDynamicField& field : *list) {
                columns.push_back(&field);
            }
        }
        status = m_bound.bind(*m_statement, columns, textForm);
    }
    // With AppendOnly no row is read and m_eof stays true.
    if (status && (options & AppendOnly) == 0) {
        bool found = false;
        status = fetchRow(found);
        // A snapshot copies the whole result into memory before its first row is shown; for other
        // types the row just fetched stays in the fields as the current one.
        while (status && found && type == OpenType::Snapshot) {
            std::vector<FieldValue>& row = m_rows.emplace_back();
            for (const auto* list : { &m_fields, &m_hidden }) {
                for (const CODBCDynamicField& field : *list) {
                    row.push_back(field.value());
                }
            }
            status = fetchRow(found);
        }
        if (type == OpenType::Snapshot) {
            m_row = 0;
            loadSnapshotRow();
        } else {
            m_eof = !found;
        }
    }
    if (!status) {
        // This also drops the fields, so after a failed Open no column can be found.
        Close();
    }
    return status;
}

Status CODBCDynamicRecordset::describeResult()
{
    auto count = m_statement->resultColumns();
    if (!count) {
        return count.status();
    }
    // A statement without result columns leaves the fields as they were.
    if (*count <= 0) {
        return Status::ok();
    }
    const size_t hiddenCount = m_locator ? m_locator->pseudoColumns().size() : 0;
    // With 5 result columns and 1 pseudo column, columns 1 to 4 are visible and column 5 is
    // hidden. The comparison keeps the unsigned subtraction from wrapping when the result has too
    // few columns.
    const size_t visibleCount
        = static_cast<size_t>(*count) > hiddenCount ? static_cast<size_t>(*count) - hiddenCount : 0;
    m_fields.clear();
    m_hidden.clear();
    for (SQLUSMALLINT column = 1; column <= *count; ++column) {
        auto description = m_statement->describe(column);
        if (!description) {
            return description.status();
        }
        if (column <= visibleCount) {
            m_fields.emplace_back(description->name,
                bitWhereBoolean(description->sqlType, resultTypeName(*m_statement, column)), description->columnSize,
                description->decimalDigits, description->nullable);
        } else {
            // Named as the driver named the pseudo column, which is how statements reach it.
            m_hidden.emplace_back(m_locator->pseudoColumns()[m_hidden.size()], description->sqlType,
                description->columnSize, description->decimalDigits, description->nullable);
        }
    }
    return Status::ok();
}

// Fetches the next row into the fields, bound columns from their buffers and the rest with a read
// each. Columns are taken in ascending order across both lists, as many drivers demand for
// SQLGetData. At the end of the result `found` is false and the fields keep the last row's values.
Status CODBCDynamicRecordset::fetchRow(bool& found)
{
    auto row = m_statement->fetch();
    if (!row) {
        return row.status();
    }
    found = *row;
    SQLUSMALLINT column = 1;
    for (auto* list : { &m_fields, &m_hidden }) {
        for (CODBCDynamicField& field : *list) {
            if (found) {
                const Status status = column <= m_bound.count() ? m_bound.take(column - 1u, field, *m_statement)
                                                                : field.fetch(*m_statement, column);
                if (!status) {
                    return status;
                }
            }
            ++column;
        }
    }
    return Status::ok();
}

void CODBCDynamicRecordset::loadSnapshotRow()
{
    m_eof = m_row >= m_rows.size();
    if (m_eof) {
        return;
    }
    std::vector<FieldValue>& row = m_rows[m_row];
    size_t i = 0;
    for (auto* list : { &m_fields, &m_hidden }) {
        for (CODBCDynamicField& field : *list) {
            // The values are moved out of m_rows, so a snapshot row can be loaded only once; a
            // step backwards would find emptied texts.
            field.setValue(std::move(row[i++]));
            field.setUnchanged();
        }
    }
}

Status CODBCDynamicRecordset::MoveNext()
{
    // Moving on abandons an AddNew or Edit that was not followed by Update.
    m_editMode = EditMode::None;
    if (m_eof || !m_statement) {
        return Status::ok();
    }
    if (m_type == OpenType::Snapshot) {
        ++m_row;
        loadSnapshotRow();
        return Status::ok();
    }
    bool found = false;
    Status status = fetchRow(found);
    // A row that cannot be read ends the walk rather than repeating it.
    m_eof = !status || !found;
    return status;
}

// Returns the first match or -1. Field names are stored in brackets, so the name sought is
// bracketed before the comparison.
int CODBCDynamicRecordset::FindField(std::string_view column, bool ignoreCase) const
{
    const std::string name = "[" + std::string(column) + "]";
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (ignoreCase ? text::EqualsNoCaseAscii(m_fields[i].name(), name) : m_fields[i].name() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CODBCDynamicRecordset::GetFieldText(int n, std::string& text, bool longBinary) const
{
    text.clear();
    // An index out of range gives 0 and an empty text, like a kind without a text form.
    return n >= 0 && n < GetFieldCount() ? m_fields[static_cast<size_t>(n)].getText(text, longBinary) : 0;
}

int CODBCDynamicRecordset::TakeFieldText(int n, std::string& text, bool longBinary)
{
    text.clear();
    return n >= 0 && n < GetFieldCount() ? m_fields[static_cast<size_t>(n)].takeText(text, longBinary) : 0;
}

int CODBCDynamicRecordset::SetFieldText(int n, std::string_view text, std::string& message, bool longBinary)
{
    if (n < 0 || n >= GetFieldCount()) {
        message = "Field " + std::to_string(n) + " not found.";
        return 0;
    }
    return m_fields[static_cast<size_t>(n)].setText(text, message, longBinary);
}

int CODBCDynamicRecordset::SetFieldTextByName(
    std::string_view column, std::string_view text, std::string& message, bool longBinary)
{
    // Names are matched without regard to ASCII letter case, so of two columns that differ only in
    // case the first is set.
    const int n = FindField(column, true);
    if (n < 0) {
        message = "Field \"" + std::string(column) + "\" not found.";
        return 0;
    }
    return SetFieldText(n, text, message, longBinary);
}

void CODBCDynamicRecordset::AddNew()
{
    // Every visible field becomes NULL and unchanged, so afterwards the changed flags show which
    // columns were set for the new record.
    m_editMode = EditMode::Adding;
    for (CODBCDynamicField& field : m_fields) {
        field.clear();
    }
}

void CODBCDynamicRecordset::Edit()
{
    m_editMode = EditMode::Editing;
    // Copied before any setter runs, because Update must find the row by its old values: if a key
    // column changes from 5 to 6, the row is still stored under 5.
    m_original = m_fields;
    m_originalHidden = m_hidden;
}

Result<bool> CODBCDynamicRecordset::Update()
{
    const EditMode mode = m_editMode;
    // The mode is spent whatever the outcome, so another Update needs a new AddNew or Edit.
    m_editMode = EditMode::None;
    if (!m_writer || mode == EditMode::None || (mode == EditMode::Editing && !m_locator)) {
        return Status::error("The recordset cannot store records\n");
    }
    Result<bool> stored = mode == EditMode::Adding
        ? m_writer->insert(m_fields)
        : m_writer->update(m_fields, m_locator->keyOf(m_original, m_originalHidden));
    // The flags are lowered even when storing failed, so a retry has to set its values again.
    for (CODBCDynamicField& field : m_fields) {
        field.setUnchanged();
    }
    return stored;
}

Result<bool> CODBCDynamicRecordset::Delete()
{
    if (!m_writer || !m_locator || m_eof) {
        return Status::error("The recordset cannot delete records\n");
    }
    // The key comes from the current field values, as no edit copy is involved. The position does
    // not change, so the caller still has to call MoveNext.
    return m_writer->remove(m_locator->keyOf(m_fields, m_hidden));
}

void CODBCDynamicRecordset::Close()
{
    // The statement is released before the rest, while the buffers it is bound to still exist.
    // Table, SQL text and filter are kept, so Open can run again; with the fields gone, a table
    // source then selects "*".
    m_statement.reset();
    m_writer.reset();
    m_locator.reset();
    m_fields.clear();
    m_hidden.clear();
    m_rows.clear();
    m_original.clear();
    m_originalHidden.clear();
    m_eof = true;
    m_editMode = EditMode::None;
}

} // namespace tw::odbc
