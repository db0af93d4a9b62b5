/*
 * Builds, binds and runs the statements that insert, update or delete rows of one table. Changing
 * a row goes through three steps: the key becomes a WHERE clause, the values are bound in the
 * order of their markers, and the row count decides the result. The parameter set is shared by all
 * three operations, so each clears it before adding its own values. Only the INSERT statement
 * outlives its call.
 */
#include "libs/odbc/src/RecordWriter.h"

#include "platform/odbc/OdbcConnection.h"

namespace tw::odbc {

namespace {

std::vector<size_t> changedColumns(const std::vector<CODBCDynamicField>& fields)
{
    std::vector<size_t> changed;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].isChanged()) {
            changed.push_back(i);
        }
    }
    return changed;
}

} // namespace

RecordWriter::RecordWriter(OdbcConnection& connection, std::string table)
    : m_connection(connection)
    , m_quotedTable(connection.quoteIdentifier(table))
{
}

Result<bool> RecordWriter::insert(const std::vector<CODBCDynamicField>& fields)
{
    const std::vector<size_t> changed = changedColumns(fields);
    if (changed.empty()) {
        return false;
    }
    // A second row with changed columns {0, 2} reuses the statement prepared for the first; a row
    // with {0, 1} replaces it.
    if (!m_insert || changed != m_insertColumns) {
        std::string columns;
        std::string markers;
        for (const size_t i : changed) {
            columns += (columns.empty() ? "" : ", ") + m_connection.quoteIdentifier(fields[i].columnName());
            markers += markers.empty() ? "?" : ", ?";
        }
        m_insert = std::make_unique<Statement>(m_connection);
        m_insertColumns.clear();
        if (Status status
            = m_insert->prepare("INSERT INTO " + m_quotedTable + " (" + columns + ") VALUES (" + markers + ")");
            !status) {
            // Without a statement the next insert prepares again, even for the same columns.
            m_insert.reset();
            return status;
        }
        m_insertColumns = changed;
    }
    // A reused statement still carries the parameters of the row before.
    m_insert->resetParameters();
    m_parameters.clear();
    for (const size_t i : changed) {
        if (Status status = m_parameters.add(*m_insert, fields[i]); !status) {
            return status;
        }
    }
    if (Status status = m_insert->execute(); !status) {
        return status;
    }
    return true;
}

Result<bool> RecordWriter::update(
    const std::vector<CODBCDynamicField>& fields, const std::vector<const CODBCDynamicField*>& key)
{
    const std::vector<size_t> changed = changedColumns(fields);
    if (changed.empty()) {
        return false;
    }
    Statement statement(m_connection);
    std::string assignments;
    for (const size_t i : changed) {
        assignments
            += (assignments.empty() ? "" : ", ") + m_connection.quoteIdentifier(fields[i].columnName()) + " = ?";
    }
    auto where = whereClause(key);
    if (!where) {
        return where.status();
    }
    if (Status status = statement.prepare("UPDATE " + m_quotedTable + " SET " + assignments + *where); !status) {
        return status;
    }
    m_parameters.clear();
    // The SET markers come before those of the WHERE clause, so the changed values are bound first
    // and the key second. With "a" changed and a key of id = 7 and b NULL, the text ends in SET a
    // = ? WHERE id = ? AND b IS NULL, and two values are bound: a, then 7.
    for (const size_t i : changed) {
        if (Status status = m_parameters.add(statement, fields[i]); !status) {
            return status;
        }
    }
    if (Status status = bindKey(statement, key); !status) {
        return status;
    }
    return runChanging(statement);
}

Result<bool> RecordWriter::remove(const std::vector<const CODBCDynamicField*>& key)
{
    Statement statement(m_connection);
    auto where = whereClause(key);
    if (!where) {
        return where.status();
    }
    if (Status status = statement.prepare("DELETE FROM " + m_quotedTable + *where); !status) {
        return status;
    }
    m_parameters.clear();
    if (Status status = bindKey(statement, key); !status) {
        return status;
    }
    return runChanging(statement);
}

Result<std::string> RecordWriter::whereClause(const std::vector<const CODBCDynamicField*>& key)
{
    // An empty key would give no WHERE clause at all, and the UPDATE or DELETE would reach every
    // row of the table.
    if (key.empty()) {
        return Status::error("The table has no columns that identify a record\n");
    }
    std::string where;
    for (const CODBCDynamicField* field : key) {
        where += where.empty() ? " WHERE " : " AND ";
        where += m_connection.quoteIdentifier(field->columnName()) + (field->value().isNull ? " IS NULL" : " = ?");
    }
    return where;
}

Status RecordWriter::bindKey(Statement& statement, const std::vector<const CODBCDynamicField*>& key)
{
    for (const CODBCDynamicField* field : key) {
        // A NULL key field was written as IS NULL, without a marker; binding it would shift every
        // later value by one.
        if (!field->value().isNull) {
            if (Status status = m_parameters.add(statement, *field); !status) {
                return status;
            }
        }
    }
    return Status::ok();
}

Result<bool> RecordWriter::runChanging(Statement& statement)
{
    if (Status status = statement.execute(); !status) {
        return status;
    }
    auto rows = statement.rowCount();
    if (!rows) {
        return rows.status();
    }
    // Matching no row is not an error: the caller gets false, while a failed call gives a status.
    return *rows != 0;
}

} // namespace tw::odbc
