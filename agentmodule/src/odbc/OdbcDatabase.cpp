/*
 * Wraps the calls of the ODBC library for scripts. Most wrappers refuse texts with a NUL byte,
 * turn arrays into the library's list format, make one call with a fresh error buffer and copy its
 * text into `error`, on success as well as on failure. Lists and statements the library returns
 * sit in OdbcText holders, which give them back when the wrapper ends, so their contents are taken
 * over before that. Listings turn parallel lists into one record per key.
 */
#include "agentmodule/src/odbc/OdbcDatabase.h"

#include "agentmodule/src/loader/LibraryLoader.h"
#include "agentmodule/src/odbc/LibraryText.h"
#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"
#include "libs/odbc/src/DataSourceFunctions.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <vector>

namespace tw::quenra::odbc {

namespace {

using OdbcText = LibraryText<::ODBCFreeString>;

// The source of a copy without one. The library takes the template beside
// the running program, which for a script is perl, whose folder holds none;
// the module carries the template beside its own file and names that one
// when the program's folder has none. Empty: the library's own choice.
std::string templateSource()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // The error_code overloads keep a failed lookup from throwing. If the link cannot be read, the
    // search goes on in the module's folder.
    if (!error && std::filesystem::exists(program.parent_path() / tw::odbc::kTemplateDatabase, error))
        return {};
    const std::filesystem::path folder = loader::LibraryLoader::moduleFolder();
    if (folder.empty())
        return {};
    const std::filesystem::path beside = folder / tw::odbc::kTemplateDatabase;
    return std::filesystem::exists(beside, error) ? beside.string() : std::string();
}

// The catalogue lists of one listing: the first holds the keys, each later
// one the field of `names` at its place; every list has `count` entries.
void storeCatalogue(
    int count, std::span<const OdbcText> lists, std::initializer_list<const char*> names, RecordHash& results)
{
    // Runs only for a listing that succeeded, so the former records survive a failed one.
    results.clear();
    ListWalker keys(lists[0].get());
    std::vector<ListWalker> columns;
    std::vector<Field> fields;
    for (const char* name : names) {
        // fields.size() is the index of the name being added, and the 1 skips the keys: the first
        // name reads lists[1], the second lists[2]. `lists` therefore needs one element more than
        // `names`.
        columns.emplace_back(lists[fields.size() + 1].get());
        fields.push_back({ name, {} });
    }
    // Every walker moves on by one entry per row, which keeps keys and fields aligned. With a
    // count of 0 none is read, so the lists may then be null.
    for (int i = 0; i < count; ++i) {
        for (std::size_t f = 0; f < fields.size(); ++f)
            fields[f].value = columns[f].next();
        results.storeRecord(keys.next(), fields);
    }
}

// Has to pass before recordText or updateText is called, since both read the values by the fields'
// index.
bool pairsMatch(const Texts& fields, const Texts& values, std::string& error)
{
    if (fields.size() == values.size())
        return true;
    error = kPairCountMismatch;
    return false;
}

// Adds to `lines` without clearing it. A null list, or a count of 0 or less, adds nothing.
void appendLines(const char* list, int count, Texts& lines)
{
    ListWalker walker(list);
    for (int i = 0; i < count && !walker.atNull(); ++i)
        lines.emplace_back(walker.next());
}

} // namespace

bool ODBCDefineDSNAccess(
    const std::string& dsn, const std::string& description, const std::string& filename, std::string& error)
{
    if (!wholeTexts({ dsn, description, filename }, {}, error))
        return false;
    ErrorBuffer buffer;
    const int result = ::ODBCCreateAccessSystemDSN(dsn.c_str(), description.c_str(), filename.c_str(), buffer.get());
    // The buffer starts zero-filled, so the text is empty when the library writes nothing.
    error = buffer.text();
    return result != 0;
}

bool ODBCCreateTable(const std::string& dsn, const std::string& connect, const std::string& table, const Texts& columns,
    std::string& error, std::string& sql)
{
    error.clear();
    sql.clear();
    if (!wholeTexts({ dsn, connect, table }, { &columns }, error))
        return false;
    const std::string specification = columnSpecification(columns);
    ErrorBuffer buffer;
    OdbcText statement;
    const int result = ::ODBCCreateTable(
        dsn.c_str(), connect.c_str(), table.c_str(), specification.c_str(), buffer.get(), statement.out());
    error = buffer.text();
    // Copies the statement while its holder still owns it; a null statement gives an empty text.
    sql = statement.view();
    return result != 0;
}

bool ODBCAddRecord(const std::string& dsn, const std::string& connect, const std::string& table, const Texts& fields,
    const Texts& values, std::string& error)
{
    error.clear();
    // Tested before the NUL check, so when both would fail the script gets the message about the
    // counts.
    if (!pairsMatch(fields, values, error))
        return false;
    if (!wholeTexts({ dsn, connect, table }, { &fields, &values }, error))
        return false;
    const std::string record = recordText(fields, values);
    ErrorBuffer buffer;
    const int result = ::ODBCAddRecord(dsn.c_str(), connect.c_str(), table.c_str(), record.c_str(), buffer.get());
    error = buffer.text();
    return result != 0;
}

bool ODBCCopyDatabase(const std::string& source, const std::string& destination, int overwrite, std::string& error)
{
    if (!wholeTexts({ source, destination }, {}, error))
        return false;
    // Only an empty source is replaced. If no template is found either, the empty text goes on to
    // the library.
    const std::string from = source.empty() ? templateSource() : source;
    ErrorBuffer buffer;
    // The library sees just 1 or 0, whatever nonzero number the script passed.
    const int result = ::ODBCCopyDatabase(from.c_str(), destination.c_str(), overwrite ? 1 : 0, buffer.get());
    error = buffer.text();
    return result != 0;
}

bool ODBCListDataSources(const std::string& type, RecordHash& results, std::string& error)
{
    error.clear();
    if (!wholeTexts({ type }, {}, error))
        return false;
    ErrorBuffer buffer;
    std::array<OdbcText, 2> lists;
    const int count = ::ODBCListAllDataSources(type.c_str(), lists[0].out(), lists[1].out(), buffer.get());
    // Only -1 means failure. A count of 0 is a successful listing that leaves `results` empty.
    if (count != -1)
        storeCatalogue(count, lists, { "driver" }, results);
    error = buffer.text();
    return count != -1;
}

bool ODBCListTables(const std::string& dsn, const std::string& connect, RecordHash& results, std::string& error)
{
    error.clear();
    if (!wholeTexts({ dsn, connect }, {}, error))
        return false;
    ErrorBuffer buffer;
    std::array<OdbcText, 5> lists;
    const int count = ::ODBCListAllTables(dsn.c_str(), connect.c_str(), lists[0].out(), lists[1].out(), lists[2].out(),
        lists[3].out(), lists[4].out(), buffer.get());
    if (count != -1)
        storeCatalogue(count, lists, { "type", "qualifier", "owner", "remark" }, results);
    error = buffer.text();
    return count != -1;
}

bool ODBCListColumns(const std::string& dsn, const std::string& connect, const std::string& table, RecordHash& results,
    std::string& error)
{
    error.clear();
    if (!wholeTexts({ dsn, connect, table }, {}, error))
        return false;
    ErrorBuffer buffer;
    std::array<OdbcText, 12> lists;
    const int count = ::ODBCListAllColumns(dsn.c_str(), connect.c_str(), table.c_str(), lists[0].out(), lists[1].out(),
        lists[2].out(), lists[3].out(), lists[4].out(), lists[5].out(), lists[6].out(), lists[7].out(), lists[8].out(),
        lists[9].out(), lists[10].out(), lists[11].out(), buffer.get());
    if (count != -1) {
        // Eleven names and the keys use up the twelve lists. A new column needs a further list,
        // out argument and name at the same place.
        storeCatalogue(count, lists,
            { "remark", "table_owner", "table_qualifier", "table_name", "type_name", "data_type", "length",
                "column_size", "nullable", "decimal_digits", "radix" },
            results);
    }
    error = buffer.text();
    return count != -1;
}

bool ODBCSQLGetTypeInfo(const std::string& dsn, const std::string& connect, Texts& report)
{
    report.clear();
    OdbcText lines;
    const int count = ::ODBCSQLGetTypeInfo(dsn.c_str(), connect.c_str(), lines.out());
    appendLines(lines.get(), count, report);
    // The result does not depend on the count; a script can tell an empty answer only by the empty
    // report.
    return true;
}

bool ODBCExecuteSQL(const std::string& dsn, const std::string& connect, const std::string& sql, std::string& error)
{
    if (!wholeTexts({ dsn, connect, sql }, {}, error))
        return false;
    ErrorBuffer buffer;
    const int result = ::ODBCExecuteSQL(dsn.c_str(), connect.c_str(), sql.c_str(), buffer.get());
    error = buffer.text();
    return result != 0;
}

bool ODBCDeleteAllRecordsFromTable(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, std::string& error)
{
    if (!wholeTexts({ dsn, connect, table, filter }, {}, error))
        return false;
    ErrorBuffer buffer;
    const int result
        = ::ODBCDeleteAllRecords(dsn.c_str(), connect.c_str(), table.c_str(), filter.c_str(), buffer.get());
    error = buffer.text();
    return result != 0;
}

bool ODBCDeleteFromTableByField(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& field, const Texts& values, std::string& error)
{
    if (!wholeTexts({ dsn, connect, table, field }, { &values }, error))
        return false;
    // No values give a list of just the closing NUL, which the library receives as an empty list.
    // The text has to stay alive in this variable until the call returns, because only its pointer
    // is passed.
    const std::string list = valueList(values);
    ErrorBuffer buffer;
    const int result
        = ::ODBCDeleteByField(dsn.c_str(), connect.c_str(), table.c_str(), field.c_str(), list.c_str(), buffer.get());
    error = buffer.text();
    return result != 0;
}

bool ODBCUpdateRecords(int alias, const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, const Texts& fields, const Texts& values, std::string& error)
{
    error.clear();
    // One function serves three script names, told apart by the alias; any other number is refused
    // before the arrays are looked at.
    if (alias != kUpdateRecordsAlias && alias != kUpdateFirstRecordAlias && alias != kUpdateAllRecordsAlias) {
        error = "Internal Quenra Perl module error (ODBCUpdateRecords ix=" + std::to_string(alias) + ").";
        return false;
    }
    if (!pairsMatch(fields, values, error))
        return false;
    if (!wholeTexts({ dsn, connect, table, filter }, { &fields, &values }, error))
        return false;
    // Two empty texts become "=" here and not the "@" of ODBCAddRecord, as an update describes a
    // single set of fields.
    const std::string record = updateText(fields, values);
    ErrorBuffer buffer;
    // Only the alias for all records takes the plural function; the other two share
    // ::ODBCUpdateRecord. Both are called with the same arguments.
    const auto update = alias == kUpdateAllRecordsAlias ? ::ODBCUpdateRecords : ::ODBCUpdateRecord;
    const int result
        = update(dsn.c_str(), connect.c_str(), table.c_str(), filter.c_str(), record.c_str(), buffer.get());
    error = buffer.text();
    return result != 0;
}

bool ODBCRecordExists(const std::string& dsn, const std::string& connect, const std::string& table,
    const std::string& filter, std::string& error)
{
    if (!wholeTexts({ dsn, connect, table, filter }, {}, error))
        return false;
    ErrorBuffer buffer;
    const int result = ::ODBCRecordExists(dsn.c_str(), connect.c_str(), table.c_str(), filter.c_str(), buffer.get());
    error = buffer.text();
    // A false result can also come from the NUL check above, in which case `error` holds
    // kNulInText.
    return result != 0;
}

bool ODBCGetDSNInfo(const std::string& dsn, Texts& fields, Texts& values, std::string& error)
{
    fields.clear();
    values.clear();
    error.clear();
    if (!wholeTexts({ dsn }, {}, error))
        return false;
    ErrorBuffer buffer;
    OdbcText labels;
    OdbcText texts;
    const int count = ::ODBCGetDSNInfo(dsn.c_str(), "1", labels.out(), texts.out(), buffer.get());
    // Labels and texts are parallel lists walked with the same count, so fields[i] belongs to
    // values[i].
    appendLines(labels.get(), count, fields);
    appendLines(texts.get(), count, values);
    error = buffer.text();
    // A count of 0 gives false here, whereas the listings above accept 0 as an empty result.
    return count != 0;
}

} // namespace tw::quenra::odbc
