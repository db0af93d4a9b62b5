/*
 * Corrects type names by searching two constant tables from top to bottom. ApplyCreateParams needs
 * four keys to agree and rewrites only the bracketed part of the name it was given; MapColumnType
 * needs just the driver and the type and supplies a whole name. When no row fits, the first hands
 * back its input and the second nothing, so a driver without rows passes through uncorrected.
 */
#include "console/archive/DriverTypeTables.h"

namespace tw::archive {

namespace {

struct CreateParamsRow {
    const char* driverFile;
    int sqlType;
    const char* name;
    // Compared exactly, case included, so "length" and "MAX LENGTH" need rows of their own.
    const char* createParams;
    const char* suffix;
};

// The SQL Server "nchar" row is there twice; only the first can match.
constexpr CreateParamsRow kCreateParams[] = {
    { "odbcjt32.dll", -2, "BINARY", "length", "()" },
    { "odbcjt32.dll", 1, "CHAR", "length", "()" },
    { "odbcjt32.dll", -3, "VARBINARY", "length", "()" },
    { "odbcjt32.dll", 12, "VARCHAR", "length", "()" },
    { "odbcjt32.dll", -2, "BINARY", "MAX LENGTH", "()" },
    { "odbcjt32.dll", 1, "CHAR", "MAX LENGTH", "()" },
    { "odbcjt32.dll", -3, "VARBINARY", "MAX LENGTH", "()" },
    { "odbcjt32.dll", 12, "TEXT", "MAX LENGTH", "()" },
    { "msorcl32.dll", 1, "CHAR", "max length", "()" },
    { "msorcl32.dll", 3, "NUMBER", "precision,scale", "(10,0)" },
    { "msorcl32.dll", -3, "RAW", "max length", "()" },
    { "msorcl32.dll", 12, "VARCHAR2", "max length", "()" },
    { "sqlsrv32.dll", -2, "binary", "length", "()" },
    { "sqlsrv32.dll", 1, "char", "length", "()" },
    { "sqlsrv32.dll", 3, "decimal", "precision,scale", "()" },
    { "sqlsrv32.dll", 2, "numeric", "precision,scale", "()" },
    { "sqlsrv32.dll", -3, "varbinary", "max length", "()" },
    { "sqlsrv32.dll", 12, "varchar", "max length", "()" },
    { "sqlsrv32.dll", -8, "nchar", "length", "()" },
    { "sqlsrv32.dll", -9, "nvarchar", "max length", "()" },
    { "sqlsrv32.dll", -8, "nchar", "length", "()" },
    { "sysybnt.dll", -2, "binary", "length", "()" },
    { "sysybnt.dll", 1, "char", "length", "()" },
    { "sysybnt.dll", 3, "decimal", "precision,scale", "()" },
    { "sysybnt.dll", 2, "decimal", "precision,scale", "()" },
    { "sysybnt.dll", -3, "varbinary", "max length", "()" },
    { "sysybnt.dll", 12, "varchar", "max length", "()" },
};

// With only driver and type as keys, a driver can have one name for each type here.
struct ColumnTypeRow {
    const char* driverFile;
    int sqlType;
    const char* name;
};

// Date rows carry the ODBC 2 codes 9 and 11; a type given as 93 finds no row unless it is
// converted first (odbc2Type).
constexpr ColumnTypeRow kColumnTypes[] = {
    { "odbcjt32.dll", 4, "INTEGER" },
    { "sqlsrv32.dll", -2, "binary" },
    { "sqlsrv32.dll", 1, "char" },
    { "sqlsrv32.dll", 3, "decimal" },
    { "sqlsrv32.dll", 4, "int" },
    { "sqlsrv32.dll", 11, "datetime" },
    { "sqlsrv32.dll", -6, "tinyint" },
    { "sqlsrv32.dll", -9, "nvarchar" },
    { "sysybnt.dll", 3, "decimal" },
    { "sysybnt.dll", 11, "datetime" },
    { "sysybnt.dll", -3, "varbinary" },
    { "sysybnt.dll", 12, "varchar" },
    // psqlODBC names "date" for type 9, which keeps no time of day.
    { "psqlodbcw.so", 9, "timestamp" },
    { "psqlodbca.so", 9, "timestamp" },
};

bool sameDriver(const QString& driverFile, const char* rowFile)
{
    // The whole text is compared, so a driver file given with its folder matches no row.
    return driverFile.compare(QLatin1String(rowFile), Qt::CaseInsensitive) == 0;
}

} // namespace

QString ApplyCreateParams(const QString& driverFile, int sqlType, const QString& createParams, const QString& typeName)
{
    // Without a "(" indexOf gives -1, and left(-1) returns the whole name. With one, all that
    // follows is dropped too: "numeric() identity" becomes "numeric".
    const QString cut = typeName.left(typeName.indexOf(QChar(u'(')));
    for (const CreateParamsRow& row : kCreateParams) {
        if (sameDriver(driverFile, row.driverFile) && row.sqlType == sqlType && cut == QLatin1String(row.name)
            && createParams == QLatin1String(row.createParams)) {
            // For msorcl32.dll, type 3 and "precision,scale", both "NUMBER" and "NUMBER(38)"
            // become "NUMBER(10,0)".
            return cut + QLatin1String(row.suffix);
        }
    }
    // The name as it came, not the cut one, so a length already in it survives.
    return typeName;
}

std::optional<QString> MapColumnType(const QString& driverFile, int sqlType)
{
    for (const ColumnTypeRow& row : kColumnTypes) {
        if (sameDriver(driverFile, row.driverFile) && row.sqlType == sqlType) {
            return QString::fromLatin1(row.name);
        }
    }
    return std::nullopt;
}

} // namespace tw::archive
