/*
 * Opens a data source by name and describes it as two parallel lists, one of labels and one of
 * readable values. The driver's answers pass through small helpers that turn flags, numeric codes
 * and limits into words. An answer the driver doesn't give still yields an entry, so a label and
 * its value keep the same index. If the connection can't be opened, the lists are left alone and
 * only the error text is set.
 */
#include "libs/odbc/src/DataSourceFunctions.h"
#include "libs/odbc/src/ValueText.h"
#include "platform/odbc/ConnectText.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcText.h"

#include "common/text/PrintableText.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::odbc {

namespace {

constexpr size_t kMaxInfoErrorCharacters = 511;

// An absent answer compares unequal to "Y", so it reads "No" just like an explicit refusal.
std::string yesNo(const std::optional<std::string>& answer)
{
    return answer == "Y" ? "Yes" : "No";
}

// The name of a numeric answer from `names`, empty for one outside them.
std::string named(const std::optional<unsigned short>& answer, std::initializer_list<const char*> names)
{
    // The bound check protects the pointer arithmetic below: with the two names "No" and "Yes", an
    // answer of 2 gives an empty text.
    if (!answer || *answer >= names.size()) {
        return {};
    }
    return *(names.begin() + *answer);
}

// Zero means that the driver states no limit, while an absent answer gives an empty text. So 0
// becomes "No specified limit" and 64 becomes "64".
std::string limitText(const std::optional<unsigned short>& answer)
{
    if (!answer) {
        return {};
    }
    return *answer == 0 ? "No specified limit" : std::to_string(*answer);
}

// Absent parts are left empty, but the word "version" between them stays.
std::string withVersion(OdbcConnection& connection, SQLUSMALLINT name, SQLUSMALLINT version)
{
    return connection.infoText(name).value_or("") + " version " + connection.infoText(version).value_or("");
}

} // namespace

int getDsnInfo(std::string_view dsn, std::string_view cursorLibrary, std::vector<std::string>& labels,
    std::vector<std::string>& values, std::string& error)
{
    // A semicolon ends an attribute in a connection string, so the rest of such a name would be
    // read as further attributes.
    if (!nameFitsConnectText(dsn)) {
        error = "Failed to open " + std::string(dsn) + ": a data source name must not hold \";\"";
        return 0;
    }
    OdbcConnection connection;
    // The cursor library choice arrives as text: "1" turns the flag on, and "0" turns it off.
    const Status status = connection.open("DSN=" + std::string(dsn), leadingInteger(cursorLibrary) != 0);
    if (!status) {
        // For SQL_NO_DATA the text names the data source and the status's own message is dropped.
        error = status.code() == SQL_NO_DATA ? "Failed to open " + std::string(dsn) : status.message();
        // Unprintable characters go before the cut, so they don't use up the length limit.
        error = text::CPrintableText(error).KeepPrintableChars();
        cutToCharacters(error, kMaxInfoErrorCharacters);
        return 0;
    }
    const auto text = [&](SQLUSMALLINT type) { return connection.infoText(type).value_or(""); };
    const auto number = [&](SQLUSMALLINT type) { return connection.infoShort(type); };
    // The order here is the order callers receive. An unanswered read-only question counts as
    // READ/WRITE, since only "Y" selects the other text.
    const std::pair<const char*, std::string> pairs[] = {
        { "Accessible procedures", yesNo(connection.infoText(SQL_ACCESSIBLE_PROCEDURES)) },
        { "Accessible tables", yesNo(connection.infoText(SQL_ACCESSIBLE_TABLES)) },
        { "Data source name", text(SQL_DATA_SOURCE_NAME) },
        { "Database name", text(SQL_DATABASE_NAME) },
        { "Database username", text(SQL_USER_NAME) },
        { "DBMS product name", withVersion(connection, SQL_DBMS_NAME, SQL_DBMS_VER) },
        { "Driver filename", withVersion(connection, SQL_DRIVER_NAME, SQL_DRIVER_VER) },
        { "Driver ODBC support", text(SQL_DRIVER_ODBC_VER) },
        { "Driver manager ODBC conformance", text(SQL_ODBC_VER) },
        { "File usage",
            named(number(SQL_FILE_USAGE),
                { "Not a single-tier driver", "Files treated as tables", "Files treated as qualifiers" }) },
        { "Maximum active connections", limitText(number(SQL_ACTIVE_CONNECTIONS)) },
        { "Maximum active statements", limitText(number(SQL_ACTIVE_STATEMENTS)) },
        { "ODBC API Conformance",
            named(number(SQL_ODBC_API_CONFORMANCE), { "None", "Level 1 supported", "Level 2 supported" }) },
        { "Optional SQL IEF support", yesNo(connection.infoText(SQL_ODBC_SQL_OPT_IEF)) },
        { "Read/Write status",
            connection.infoText(SQL_DATA_SOURCE_READ_ONLY) == "Y" ? "Data source is READ ONLY"
                                                                  : "Data source is READ/WRITE" },
        { "Server name", text(SQL_SERVER_NAME) },
        { "SAG compliance", named(number(SQL_ODBC_SAG_CLI_CONFORMANCE), { "No", "Yes" }) },
        { "SQL grammar support", named(number(SQL_ODBC_SQL_CONFORMANCE), { "Minimum", "Core", "Extended" }) },
        { "Supports multiple result sets", yesNo(connection.infoText(SQL_MULT_RESULT_SETS)) },
    };
    for (const auto& [label, value] : pairs) {
        labels.emplace_back(label);
        values.push_back(value);
    }
    error.clear();
    // The count is the size of the whole list, so it matches the entries added here only if the
    // caller passed empty lists.
    return static_cast<int>(labels.size());
}

} // namespace tw::odbc
