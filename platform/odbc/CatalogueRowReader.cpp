/*
 * Reads one row's columns through a statement, with all reads sharing one status. Once a read
 * fails, later ones skip the statement and return an empty text or 0, so a caller can read a whole
 * row and check the status once.
 */
#include "platform/odbc/CatalogueRowReader.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::odbc {

namespace {

constexpr size_t kMaxCatalogueText = 255;

} // namespace

std::string CatalogueRowReader::text(SQLUSMALLINT column)
{
    if (!m_status) {
        return {};
    }
    auto value = m_statement.getText(column, kMaxCatalogueText);
    if (!value) {
        m_status = value.status();
        return {};
    }
    return value->value_or(std::string());
}

// Number must be the C type that cType names, since getFixed receives the address and size of a
// Number.
template <typename Number> long CatalogueRowReader::number(SQLUSMALLINT column, SQLSMALLINT cType, long nullValue)
{
    Number value = 0;
    bool isNull = false;
    if (m_status) {
        m_status = m_statement.getFixed(column, cType, &value, sizeof(value), isNull);
    }
    return isNull ? nullValue : value;
}

long CatalogueRowReader::shortInteger(SQLUSMALLINT column, long nullValue)
{
    return number<SQLSMALLINT>(column, SQL_C_SSHORT, nullValue);
}

long CatalogueRowReader::longInteger(SQLUSMALLINT column, long nullValue)
{
    return number<SQLINTEGER>(column, SQL_C_SLONG, nullValue);
}

} // namespace tw::odbc
