#pragma once
// The static descriptions of the console's own tables, from which the
// table checks create missing tables and add missing columns. Texts are
// ASCII literals.

namespace tw::archive {

struct ODBCColumnDef {
    const char* name;
    // ODBC 2 SQL type code: 9 date and time, 4 integer, 12 variable-length
    // text, -4 long binary; -1 and -10 are long columns too.
    short sqlType;
    const char* size; // length between the parentheses of a text type, or null
    bool unique; // the column gets a unique constraint
};

struct ODBCTableDef {
    const char* name;
    const ODBCColumnDef* columns;
    int count;
};

// Long columns (-10, -4, -1) are read in chunks and registered as such.
constexpr bool IsLongColumnType(int sqlType)
{
    return sqlType == -10 || sqlType == -4 || sqlType == -1;
}

} // namespace tw::archive
