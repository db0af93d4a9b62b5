/*
 * Lists the data types a data source reports as lines of text for display. The connection is
 * opened, all type rows are read, and each is written as a numbered block closed by a blank line.
 * Failures to connect or to read do not leave the function early: their text becomes a line of the
 * report, which has its heading and its closing line in every case.
 */
#include "libs/odbc/src/CODBCTypeInfo.h"
#include "libs/odbc/src/CatalogueOperations.h"
#include "libs/odbc/src/OdbcErrorText.h"
#include "platform/odbc/OdbcConnection.h"

namespace tw::odbc {

namespace {

// The labels are padded with dots to one width so that the values line up, as in "    NULLABLE
// ............: 1".
std::string line(const char* label, const std::string& text)
{
    return std::string("    ") + label + " " + text;
}

std::string line(const char* label, long number)
{
    return line(label, std::to_string(number));
}

// The labels are in alphabetical order. Some differ from the field they show: COLUMN_SIZE prints
// precision, and FIXED_PREC_SCALE prints money.
void appendRow(std::vector<std::string>& lines, const CODBCTypeInfo::Row& row)
{
    lines.push_back(line("AUTO_UNIQUE_VALUE ...:", row.autoIncrement));
    lines.push_back(line("CASE_SENSITIVE ......:", row.caseSensitive));
    lines.push_back(line("COLUMN_SIZE .........:", row.precision));
    lines.push_back(line("CREATE_PARAMS .......:", row.createParams));
    lines.push_back(line("DATA_TYPE ...........:", row.dataType));
    lines.push_back(line("FIXED_PREC_SCALE ....:", row.money));
    lines.push_back(line("LITERAL_PREFIX ......:", row.literalPrefix));
    lines.push_back(line("LITERAL_SUFFIX ......:", row.literalSuffix));
    lines.push_back(line("LOCAL_TYPE_NAME .....:", row.localTypeName));
    lines.push_back(line("MAXIMUM_SCALE .......:", row.maximumScale));
    lines.push_back(line("MINIMUM_SCALE .......:", row.minimumScale));
    lines.push_back(line("NULLABLE ............:", row.nullable));
    lines.push_back(line("SEARCHABLE ..........:", row.searchable));
    lines.push_back(line("TYPE_NAME ...........:", row.typeName));
    lines.push_back(line("UNSIGNED_ATTRIBUTE ..:", row.unsignedAttribute));
}

} // namespace

std::vector<std::string> typeInfoReport(const DataSource& source)
{
    std::vector<std::string> lines { "Data type information for DSN: " + std::string(source.name), " " };
    OdbcConnection connection;
    std::string error;
    if (!OpenDataSource(connection, source, error)) {
        lines.push_back(error);
    } else {
        lines.emplace_back("Data type: SQL_ALL_TYPES");
        // 0 is the value of SQL_ALL_TYPES, which asks for every type rather than a single one.
        auto rows = CODBCTypeInfo::read(connection, 0);
        if (!rows) {
            lines.push_back(FlattenErrorText(rows.status().message()));
        } else {
            unsigned number = 0;
            for (const CODBCTypeInfo::Row& row : *rows) {
                // Incremented before use, so the first block is "Result: 1".
                lines.push_back("  Result: " + std::to_string(++number));
                appendRow(lines, row);
                lines.emplace_back(" ");
            }
        }
    }
    lines.emplace_back("Finished.");
    return lines;
}

} // namespace tw::odbc
