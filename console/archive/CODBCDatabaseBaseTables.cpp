// CODBCDatabaseBase, second part: the table checks, the type map, the driver
// description and the definition of missing data sources.

#include "console/archive/CODBCColumns.h"
#include "console/archive/CODBCDatabaseBase.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/CODBCTables.h"
#include "console/archive/CODBCTypeInfo.h"
#include "console/archive/DriverTypeTables.h"
#include "console/core/ColumnLayout.h"
#include "console/core/LogEntry.h"
#include "console/core/LogFunctions.h"
#include "console/core/ProgramFolders.h"
#include "platform/odbc/ConnectText.h"
#include "platform/odbc/DataSourceInstaller.h"
#include "platform/odbc/DataSourceListing.h"

#include <QDateTime>

#include <sql.h>
#include <sqlext.h>

namespace tw::archive {

namespace {

// A numeric ODBC type code, as the static column tables use it, with the name it shows under in
// the driver description.
struct MappedType {
    short sqlType;
    const char* label;
};

// Besides naming types for the log, this table is a filter: BuildTypeMap keeps a driver type only
// when its code is listed here. A column definition with an unlisted code gets no type name, so
// buildColumnList refuses it. A new column type needs a row here first.
constexpr MappedType kMappedTypes[] = {
    { 9, "SQL_DATETIME" },
    { 4, "SQL_INTEGER" },
    { -1, "SQL_LONGVARCHAR" },
    { -4, "SQL_LONGVARBINARY" },
    { 12, "SQL_VARCHAR" },
};

// Null means that the type is not one the map keeps; BuildTypeMap uses that answer to drop it.
const char* mappedLabel(short sqlType)
{
    for (const MappedType& type : kMappedTypes) {
        if (type.sqlType == sqlType) {
            return type.label;
        }
    }
    return nullptr;
}

// ODBC reports 0 both for no limit and for an unknown one, hence the cautious wording.
QString limitText(short value)
{
    return value == 0 ? QStringLiteral("No specified limit") : QString::number(value);
}

// The codes are the answers ODBC defines for SQL_FILE_USAGE; an unexpected one is shown as its
// number instead of being hidden.
QString fileUsageText(short usage)
{
    switch (usage) {
    case 0:
        return QStringLiteral("Not a single-tier driver");
    case 1:
        return QStringLiteral("Files treated as tables");
    case 2:
        return QStringLiteral("Files treated as qualifiers");
    default:
        return QString::number(usage);
    }
}

} // namespace

// Registration comes first and does not depend on the connection, so the lookup knows the columns
// even when the table check fails. On a closed connection TableExists answers false, and
// CreateTable then fails in typeMapReady.
bool CODBCDatabaseBase::CheckTable(const QString& table, const ODBCColumnDef* columns, int count)
{
    const auto lock = Lock();
    m_lookup.AddTable(table);
    for (int index = 0; index < count; ++index) {
        const QString column = QString::fromLatin1(columns[index].name);
        m_lookup.AddColumn(table, column);
        // A long column is registered twice, as an ordinary column and again as a long one.
        if (IsLongColumnType(columns[index].sqlType)) {
            m_lookup.AddLongColumn(table, column);
        }
    }
    return TableExists(table) ? UpgradeTable(table, columns, count) : CreateTable(table, columns, count);
}

// False means either "not there" or "not connected". The listing is kept in m_pTables, and
// CreateTable does not touch it.
bool CODBCDatabaseBase::TableExists(const QString& table)
{
    const auto lock = Lock();
    if (!m_database || !m_database->isOpen()) {
        return false;
    }
    // The object is stored before its listing runs, so a failed listing is reported once and not
    // tried again by the next call.
    if (!m_pTables) {
        m_pTables = std::make_unique<CODBCTables>(*m_database, true);
        if (Status listed = m_pTables->ListTables(); !listed) {
            ReportError(QStringLiteral("Listing the tables of %1").arg(GetDataSourceName()), QString(), listed,
                QString::fromStdString(m_database->lastErrorState()));
        }
    }
    // CreateTable writes names unquoted, so the driver may have folded them: on PostgreSQL,
    // "Events" is kept as "events" and has to be looked up that way.
    return m_pTables->HasTable(storedName(table));
}

// Gate for CreateTable and UpgradeTable, which read m_mapTypeNames and use m_database without
// further checks. The type information is read on first use; later calls find the map filled.
bool CODBCDatabaseBase::typeMapReady()
{
    // This test cannot be left to BuildTypeMap, which answers ok for a closed connection.
    if (!m_database || !m_database->isOpen()) {
        return false;
    }
    if (Status built = BuildTypeMap(*m_database); !built) {
        ReportError(QStringLiteral("Reading the data types of %1").arg(GetDataSourceName()), QString(), built,
            QString::fromStdString(m_database->lastErrorState()));
        return false;
    }
    return true;
}

// Looks up the driver's type name, fits the size into it and appends the result to `list`. With an
// empty list, column "Name" of type 12, size "50" and driver type "varchar" gives "Name
// varchar(50)"; a following integer column "Id" adds ",Id integer". On failure `list`, `name` and
// `typeText` are left as they were.
bool CODBCDatabaseBase::buildColumnList(
    QString& list, const ODBCColumnDef& column, QString& name, QString& typeText, const QString& action) const
{
    const auto mapped = m_mapTypeNames.constFind(column.sqlType);
    if (mapped == m_mapTypeNames.constEnd()) {
        LogLine(action,
            QStringLiteral("Column %1 has SQL type %2, for which the driver names no type.")
                .arg(QString::fromLatin1(column.name))
                .arg(column.sqlType),
            kLogGeneral, kStatusError);
        return false;
    }
    name = QString::fromLatin1(column.name);
    typeText = *mapped;
    // The size goes inside the first parentheses, which are appended when the type name has no
    // empty pair. So "varchar" becomes "varchar()" and then "varchar(50)", while a name with text
    // behind its parentheses keeps that text in place.
    if (column.sqlType == 12 || column.sqlType == 1) {
        if (!typeText.contains(QStringLiteral("()"))) {
            typeText += QStringLiteral("()");
        }
        const qsizetype open = typeText.indexOf(QChar(u'('));
        // The size is text and is inserted as written; a null size leaves the parentheses empty.
        typeText.insert(open + 1, QString::fromLatin1(column.size ? column.size : ""));
    }
    QString definition = (list.isEmpty() ? QString() : QStringLiteral(",")) + name + QChar(u' ') + typeText;
    // The constraint is named after the column alone: a unique "Name" ends in "CONSTRAINT
    // NameConstraint UNIQUE".
    if (column.unique) {
        definition += QStringLiteral(" CONSTRAINT %1Constraint UNIQUE").arg(name);
    }
    list += definition;
    return true;
}

// The whole column list is built before any SQL runs, so one column without a type name means that
// no table is created, rather than a table lacking that column. The names and types gathered on
// the way are for the log entry.
bool CODBCDatabaseBase::CreateTable(const QString& table, const ODBCColumnDef* columns, int count)
{
    const auto lock = Lock();
    if (!typeMapReady()) {
        return false;
    }
    const QString action = QStringLiteral("Creating table %1 in %2").arg(table, GetDataSourceName());
    QString list;
    QStringList names;
    QStringList types;
    for (int index = 0; index < count; ++index) {
        QString name;
        QString typeText;
        if (!buildColumnList(list, columns[index], name, typeText, action)) {
            return false;
        }
        names.append(name);
        types.append(typeText);
    }
    LogMessage(action, kLogGeneral, kStatusInformation);
    const bool created = ExecuteSQL(*m_database, QStringLiteral("CREATE TABLE %1(%2)").arg(table, list), action);
    LogColumns(action, names, types, kLogGeneral, created ? kStatusInformation : kStatusError);
    return created;
}

// Adds what is missing and nothing else: existing columns are matched by name, so a changed type,
// size or unique flag in the static table does not alter them, and columns the static table lacks
// stay. Nothing missing counts as success.
bool CODBCDatabaseBase::UpgradeTable(const QString& table, const ODBCColumnDef* columns, int count)
{
    const auto lock = Lock();
    if (!typeMapReady()) {
        return false;
    }
    const QString source = GetDataSourceName();
    m_pColumns = std::make_unique<CODBCColumns>(*m_database);
    // The catalog is asked with the stored case of the name, as in TableExists, while the ALTER
    // TABLE below uses the name as given and leaves the folding to the driver.
    if (auto listed = m_pColumns->ListColumns(storedName(table)); !listed) {
        ReportError(QStringLiteral("Listing the columns of %1 in %2").arg(table, source), QString(), listed.status(),
            QString::fromStdString(m_database->lastErrorState()));
        return false;
    }
    const QString action = QStringLiteral("Upgrading table %1 in %2").arg(table, source);
    bool upgraded = true;
    for (int index = 0; index < count; ++index) {
        if (m_pColumns->HasColumn(QString::fromLatin1(columns[index].name))) {
            continue;
        }
        // Fresh strings for each column: with an empty list buildColumnList writes no leading
        // comma, and each ALTER TABLE adds a single column.
        QString definition;
        QString name;
        QString typeText;
        if (!buildColumnList(definition, columns[index], name, typeText, action)) {
            upgraded = false;
            continue;
        }
        const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition);
        const bool added = ExecuteSQL(*m_database, sql, action);
        LogColumns(action, { QStringLiteral("Add field"), QStringLiteral("Data type"), QStringLiteral("SQL command") },
            { name, typeText, sql }, kLogGeneral, added ? kStatusInformation : kStatusError);
        // Once false, the result stays false, though later columns are still tried.
        upgraded = upgraded && added;
    }
    return upgraded;
}

// Reads the driver's types, settles one name for each and keeps those in kMappedTypes. A filled
// map is returned to at once, whichever connection is passed. The members are written only at the
// end, so a failed read leaves the map empty and the next call tries again.
Status CODBCDatabaseBase::BuildTypeMap(odbc::OdbcConnection& connection)
{
    const auto lock = Lock();
    if (!connection.isOpen() || !m_mapTypeNames.isEmpty()) {
        return Status::ok();
    }
    CODBCTypeInfo typeInfo(connection);
    typeInfo.m_nDataType = 0;
    if (Status opened = typeInfo.Open(); !opened) {
        return opened;
    }
    if (Status loaded = typeInfo.Load(); !loaded) {
        return loaded;
    }
    typeInfo.Close();
    const QString driverFile = GetInfoText(connection, SQL_DRIVER_NAME);
    QList<short> collected;
    QMap<short, QString> names;
    for (qsizetype row = 0; row < typeInfo.m_anDataTypes.size(); ++row) {
        const auto type = static_cast<short>(typeInfo.m_anDataTypes[row]);
        // ODBC returns the rows ordered by type code, the closest match for a type first, so the
        // first row of a run is the one to keep. With rows 12 "varchar", 12 "text", 4 "integer",
        // the second is skipped.
        if (row > 0 && typeInfo.m_anDataTypes[row - 1] == type) {
            continue;
        }
        QString name
            = ApplyCreateParams(driverFile, type, typeInfo.m_astrCreateParams[row], typeInfo.m_astrTypeNames[row]);
        // A name fixed for this driver takes precedence over the one the driver reports.
        if (const std::optional<QString> fixed = MapColumnType(driverFile, type)) {
            name = *fixed;
        }
        // Catches a type that comes back in rows that are not adjacent; the first name still wins.
        if (!names.contains(type)) {
            collected.append(type);
            names.insert(type, name);
        }
    }
    // When the driver lists 11 but not 9, type 9 borrows its name; 4 borrows from 3 in the same
    // way. This has to come before the filter below, which drops 11 and 3 because kMappedTypes
    // lacks them.
    for (const auto& [wanted, substitute] : { std::pair<short, short> { 9, 11 }, { 4, 3 } }) {
        if (!names.contains(wanted) && names.contains(substitute)) {
            collected.append(wanted);
            names.insert(wanted, names.value(substitute));
        }
    }
    QStringList labels;
    QStringList typeNames;
    // Walking `collected` instead of the sorted map keeps the log lines in the driver's order,
    // with borrowed types last.
    for (const short type : collected) {
        if (const char* label = mappedLabel(type)) {
            m_mapTypeNames.insert(type, names.value(type));
            labels.append(QString::fromLatin1(label));
            typeNames.append(names.value(type));
        }
    }
    // Kept as finished lines, because later calls return early and DescribeDriver still has to
    // print them.
    m_astrTypeMappings = FormatColumns(labels, typeNames);
    return Status::ok();
}

// Builds the entry in memory and writes it at the end. If listing tables or columns fails, the
// function returns that failure and writes no entry. The general part describes `connection`, but
// the tables come from this object's own m_database.
Status CODBCDatabaseBase::DescribeDriver(const QString& title, odbc::OdbcConnection& connection, bool withTables)
{
    const auto lock = Lock();
    QStringList labels;
    QStringList values;
    if (connection.isOpen()) {
        labels.append(QStringLiteral("Connect"));
        values.append(QString::fromStdString(odbc::maskPasswords(connection.connectString())));
    }
    labels << QStringLiteral("Data Source") << QStringLiteral("Database Name");
    const QString database = GetInfoText(connection, SQL_DATABASE_NAME);
    values << title << (connection.isOpen() ? database : QStringLiteral("Not opened"));
    if (connection.handle()) {
        const auto info = [&connection](SQLUSMALLINT type) { return GetInfoText(connection, type); };
        // Labels and values are paired by position, so an item added here needs its value at the
        // same place in the list below.
        labels << QStringLiteral("Database username") << QStringLiteral("DBMS product name")
               << QStringLiteral("Driver filename") << QStringLiteral("Driver ODBC support")
               << QStringLiteral("Driver manager ODBC conformance") << QStringLiteral("File usage")
               << QStringLiteral("Maximum active connections") << QStringLiteral("Maximum active statements")
               << QStringLiteral("Read/Write status") << QStringLiteral("Server name");
        values << info(SQL_USER_NAME) << info(SQL_DBMS_NAME) + QStringLiteral(" version ") + info(SQL_DBMS_VER)
               << info(SQL_DRIVER_NAME) + QStringLiteral(" version ") + info(SQL_DRIVER_VER)
               << info(SQL_DRIVER_ODBC_VER) << info(SQL_ODBC_VER)
               << fileUsageText(GetInfoNumber(connection, SQL_FILE_USAGE))
               << limitText(GetInfoNumber(connection, SQL_MAX_DRIVER_CONNECTIONS))
               << limitText(GetInfoNumber(connection, SQL_MAX_CONCURRENT_ACTIVITIES))
               << (info(SQL_DATA_SOURCE_READ_ONLY) == QStringLiteral("Y") ? QStringLiteral("Data source is READ ONLY")
                                                                          : QStringLiteral("Data source is READ/WRITE"))
               << info(SQL_SERVER_NAME);
    }
    QStringList lines = FormatColumns(labels, values);
    // One indent for each line. Later lines must go through `add`, which extends both lists
    // equally; appending to `lines` directly would shift the indents of what follows.
    QList<std::uint32_t> indents(lines.size(), 0);
    const auto add = [&lines, &indents](const QStringList& added, std::uint32_t indent) {
        lines += added;
        indents += QList<std::uint32_t>(added.size(), indent);
    };
    if (withTables && m_database && m_database->isOpen()) {
        add({ QStringLiteral("Tables") }, 0);
        CODBCTables tables(*m_database, true);
        if (Status listed = tables.ListTables(); !listed) {
            return listed;
        }
        // Indents give the nesting: 1 for a table's name, 2 for its details and the "Columns"
        // heading, 3 for a column's name, 4 for that column's details.
        for (qsizetype table = 0; table < tables.m_astrNames.size(); ++table) {
            QStringList described;
            tables.DescribeTable(static_cast<int>(table), described);
            add({ tables.m_astrNames[table] }, 1);
            add(described, 2);
            add({ QStringLiteral("Columns") }, 2);
            CODBCColumns columns(*m_database);
            if (auto listed = columns.ListColumns(tables.m_astrNames[table]); !listed) {
                return listed.status();
            }
            for (qsizetype column = 0; column < columns.m_astrColumnNames.size(); ++column) {
                columns.DescribeColumn(static_cast<int>(column), described);
                add({ columns.m_astrColumnNames[column] }, 3);
                add(described, 4);
            }
        }
    }
    // Must precede the use of m_astrTypeMappings. A failure here does not hold back the entry: it
    // is written first and the status returned afterwards.
    const Status built = BuildTypeMap(connection);
    add({ QStringLiteral("Data Type Mappings") }, 0);
    add(m_astrTypeMappings, 1);
    WriteLogEntry(title, lines, indents, kLogGeneral, kStatusInformation);
    return built;
}

// Tries the system scope, then the user scope, and stops at the first that accepts the definition.
// Each outcome, including a missing driver or an unusable name, ends in one log entry under the
// same title.
bool CODBCDatabaseBase::defineDataSource(const QString& name, const QString& description)
{
    const QString title = QStringLiteral("Defining ODBC data source \"%1\".").arg(name);
    const std::optional<std::string> driver = odbc::findDriver("SQLite3");
    if (!driver) {
        LogLine(title, QStringLiteral("SQLite3 ODBC driver not found."), kLogGeneral, kStatusWarning);
        return false;
    }
    // The name becomes a file name: it must stay one name inside the folder.
    if (name.isEmpty() || name.contains(QChar(u'/')) || name == QStringLiteral("..") || name == QStringLiteral(".")) {
        LogLine(title, QStringLiteral("Data source name \"%1\" cannot name a database file.").arg(name), kLogGeneral,
            kStatusWarning);
        return false;
    }
    const QString file = m_folders.GetCommonWorkFolder() + QChar(u'/') + name + QStringLiteral(".db");
    const QString created
        = QStringLiteral("%1 (Automatically created %2)")
              .arg(description, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QString driverName = QString::fromStdString(*driver);
    // These lines are for the log only; what gets written is `attributes` below, so a changed
    // attribute has to be changed in both places.
    QStringList lines
        = FormatColumns({ QStringLiteral("ODBC Driver"), QStringLiteral("Database file"), QStringLiteral("Attribute"),
                            QStringLiteral("Attribute"), QStringLiteral("Attribute") },
            { driverName, file, QStringLiteral("DSN=") + name, QStringLiteral("Description=") + created,
                QStringLiteral("Database=") + file });
    lines << QStringLiteral("...") << QStringLiteral("...");
    const std::vector<std::pair<std::string, std::string>> attributes
        = { { "Description", created.toStdString() }, { "Database", file.toStdString() } };
    // `lines` carries over between the tries: if the system scope refuses and the user scope
    // accepts, the entry shows the error followed by the success, and is logged as information.
    for (const auto& [scope, kind] :
        { std::pair { odbc::DataSourceScope::System, "System" }, { odbc::DataSourceScope::User, "User" } }) {
        const Status written = odbc::writeDataSource(scope, name.toStdString(), *driver, attributes);
        if (written) {
            lines.append(QStringLiteral("%1 DSN \"%2\" successfully added.").arg(QString::fromLatin1(kind), name));
            LogLines(title, lines, kLogGeneral, kStatusInformation);
            return true;
        }
        lines.append(QStringLiteral("Error adding %1 DSN \"%2\" -").arg(QString::fromLatin1(kind), name));
        // The message may span several lines, each of which becomes its own log line; splitting an
        // empty one would add a blank line.
        if (!written.message().empty()) {
            lines += QString::fromStdString(written.message()).split(QChar(u'\n'));
        }
    }
    LogLines(title, lines, kLogGeneral, kStatusWarning);
    return false;
}

} // namespace tw::archive
