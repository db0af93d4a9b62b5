/*
 * Works out which fields single out a row, so that it can be named again in a WHERE clause. The
 * catalogue is asked once, in find, which sorts the identifying columns into real and pseudo ones.
 * keyOf then matches these against the fields of the current row, and falls back to comparing the
 * row's values when they do not identify it.
 */
#include "libs/odbc/src/RowLocator.h"

#include "platform/codec/CharClass.h"
#include "platform/odbc/CatalogueRowReader.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/Statement.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace tw::odbc {

namespace {

// Column numbers in the results of SQLPrimaryKeys and SQLSpecialColumns.
constexpr SQLUSMALLINT kPrimaryKeyColumnName = 4;
constexpr SQLUSMALLINT kSpecialColumnName = 2;
constexpr SQLUSMALLINT kSpecialPseudoColumn = 8;

struct SpecialColumn {
    std::string name;
    long pseudo;
};

} // namespace

Result<RowLocator> RowLocator::find(OdbcConnection& connection, std::string_view table)
{
    RowLocator locator;
    // A driver without key information is no error: the next way is tried.
    Statement keys(connection);
    if (connection.supportsFunction(SQL_API_SQLPRIMARYKEYS) && keys.primaryKeys(table)) {
        auto columns = readCatalogueRows<std::string>(
            keys, [](CatalogueRowReader& reader) { return reader.text(kPrimaryKeyColumnName); });
        if (!columns) {
            return columns.status();
        }
        locator.m_keyColumns = std::move(*columns);
    }
    Statement special(connection);
    // The second question is asked only when no primary key was found. If it cannot be answered
    // either, both lists stay empty and keyOf uses the comparable fields.
    if (!locator.m_keyColumns.empty() || !connection.supportsFunction(SQL_API_SQLSPECIALCOLUMNS)
        || !special.bestRowIdentifier(table)) {
        return locator;
    }
    auto columns = readCatalogueRows<SpecialColumn>(special, [](CatalogueRowReader& reader) {
        return SpecialColumn { reader.text(kSpecialColumnName),
            reader.shortInteger(kSpecialPseudoColumn, SQL_PC_UNKNOWN) };
    });
    if (!columns) {
        return columns.status();
    }
    for (SpecialColumn& column : *columns) {
        // A column whose kind is unknown counts as a real one; if the result has no field of that
        // name, keyOf falls back.
        auto& list = column.pseudo == SQL_PC_PSEUDO ? locator.m_pseudoColumns : locator.m_keyColumns;
        list.push_back(std::move(column.name));
    }
    return locator;
}

// The pointers returned lead into the two vectors passed in, so they hold only while those are
// left unchanged.
std::vector<const CODBCDynamicField*> RowLocator::keyOf(
    const std::vector<CODBCDynamicField>& fields, const std::vector<CODBCDynamicField>& hidden) const
{
    std::vector<const CODBCDynamicField*> key;
    bool complete = hidden.size() == m_pseudoColumns.size();
    for (const std::string& column : m_keyColumns) {
        const auto found = std::find_if(fields.begin(), fields.end(),
            [&](const CODBCDynamicField& field) { return text::EqualsNoCaseAscii(field.columnName(), column); });
        // A NULL key (SQLite lets many rows hold one) names no row alone.
        complete = complete && found != fields.end() && !found->value().isNull;
        if (found != fields.end()) {
            key.push_back(&*found);
        }
    }
    for (const CODBCDynamicField& field : hidden) {
        key.push_back(&field);
    }
    // With no identifying columns and no hidden fields the key is complete (0 == 0) but empty,
    // hence the second test.
    if (complete && !key.empty()) {
        return key;
    }
    // A partial key could match other rows too, so what was gathered is dropped, hidden fields
    // included.
    key.clear();
    for (const CODBCDynamicField& field : fields) {
        const FieldKind kind = field.kind();
        if (kind != FieldKind::None && kind != FieldKind::Binary && kind != FieldKind::LongBinary) {
            key.push_back(&field);
        }
    }
    return key;
}

} // namespace tw::odbc
