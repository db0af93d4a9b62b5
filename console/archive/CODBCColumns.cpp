/*
 * Reads a table's column descriptions into parallel lists and answers questions from them.
 * ListColumns opens the catalogue query and has Load copy the rows; HasColumn and DescribeColumn
 * then work on the lists alone, without asking the database again. One index therefore has to mean
 * the same column in every list.
 */
#include "console/archive/CODBCColumns.h"

#include "console/core/ColumnLayout.h"

#include <sql.h>
#include <sqlext.h>

namespace tw::archive {

CODBCColumns::CODBCColumns(odbc::OdbcConnection& database)
    : CatalogueRecordset(database)
{
}

Result<bool> CODBCColumns::Open(const std::optional<QString>& qualifier, const std::optional<QString>& owner,
    const std::optional<QString>& table, const std::optional<QString>& column)
{
    const odbc::CatalogueNames names
        = { catalogueName(qualifier), catalogueName(owner), catalogueName(table), catalogueName(column) };
    return openCatalogue(SQL_API_SQLCOLUMNS, [&names](odbc::Statement& statement) { return statement.columns(names); });
}

Result<bool> CODBCColumns::ListColumns(const QString& table)
{
    // Unescaped, the "_" of names such as ALARMDATA_EX would match any character.
    auto opened = Open(std::nullopt, std::nullopt,
        QString::fromStdString(m_database.literalPattern(table.toStdString())), std::nullopt);
    // An unsupported function or a failed call ends here, before Load, so the lists still hold
    // what they held.
    if (!opened || !*opened) {
        return opened;
    }
    if (Status loaded = Load(); !loaded) {
        return loaded;
    }
    return true;
}

Status CODBCColumns::Load()
{
    // Emptied before anything is read, so that a second Load does not append to the columns of the
    // first. A list added to the class has to be cleared here and filled below, or it falls out of
    // step.
    for (auto* list : { &m_astrQualifiers, &m_astrOwners, &m_astrTableNames, &m_astrColumnNames, &m_astrDataTypes,
             &m_astrTypeNames, &m_astrRemarks }) {
        list->clear();
    }
    for (auto* list : { &m_anDataTypes, &m_anPrecisions, &m_anLengths, &m_anScales, &m_anRadixes, &m_anNullables }) {
        list->clear();
    }
    // Runs once per row and appends one entry to each of the thirteen lists. The numbers are the
    // column positions in the SQLColumns result.
    return loadRows([this](odbc::CatalogueRowReader& row) {
        m_astrQualifiers.append(QString::fromStdString(row.text(1)));
        m_astrOwners.append(QString::fromStdString(row.text(2)));
        m_astrTableNames.append(QString::fromStdString(row.text(3)));
        m_astrColumnNames.append(QString::fromStdString(row.text(4)));
        // The converted code goes to the number list and to DataTypeText alike. That method knows
        // dates and times only as 9 to 11: an ODBC 3 date, 91, would read "Unknown (91)".
        const int dataType = odbc2Type(row.shortInteger(5));
        m_anDataTypes.append(dataType);
        m_astrDataTypes.append(DataTypeText(dataType));
        m_astrTypeNames.append(QString::fromStdString(row.text(6)));
        m_anPrecisions.append(static_cast<int>(row.longInteger(7)));
        m_anLengths.append(static_cast<int>(row.longInteger(8)));
        // The -1 given for scale and radix stands for NULL, which keeps it apart from a true 0,
        // such as the scale of a whole number. DescribeColumn relies on it.
        m_anScales.append(static_cast<int>(row.shortInteger(9, -1)));
        m_anRadixes.append(static_cast<int>(row.shortInteger(10, -1)));
        m_anNullables.append(static_cast<int>(row.shortInteger(11)));
        m_astrRemarks.append(QString::fromStdString(row.text(12)));
    });
}

bool CODBCColumns::HasColumn(const QString& name) const
{
    return m_astrColumnNames.contains(name, Qt::CaseInsensitive);
}

void CODBCColumns::DescribeColumn(int index, QStringList& lines) const
{
    // Printed as unsigned, a -1 would come out as 4294967295, so orNa catches it before it calls
    // number.
    const auto number = [](int value) { return QString::number(static_cast<unsigned>(value)); };
    const auto orNa = [&number](int value) { return value == -1 ? QStringLiteral("<na>") : number(value); };
    // QList::value returns a default for an index outside the list, so such an index gives empty
    // texts and zeros instead of an invalid access.
    lines = FormatColumns(
        { QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Length"), QStringLiteral("Precision"),
            QStringLiteral("Scale"), QStringLiteral("Radix"), QStringLiteral("Nullable"), QStringLiteral("Remarks") },
        { m_astrColumnNames.value(index), m_astrTypeNames.value(index), number(m_anLengths.value(index)),
            number(m_anPrecisions.value(index)), orNa(m_anScales.value(index)), orNa(m_anRadixes.value(index)),
            number(m_anNullables.value(index)), m_astrRemarks.value(index) });
}

QString CODBCColumns::DataTypeText(int dataType)
{
    switch (dataType) {
    case -11:
        return QStringLiteral("SQL_GUID");
    case -10:
        return QStringLiteral("SQL_WLONGVARCHAR");
    case -9:
        return QStringLiteral("SQL_WVARCHAR");
    case -8:
        return QStringLiteral("SQL_WCHAR");
    case -7:
        return QStringLiteral("SQL_BIT");
    case -6:
        return QStringLiteral("SQL_TINYINT");
    case -5:
        return QStringLiteral("SQL_BIGINT");
    case -4:
        return QStringLiteral("SQL_LONGVARBINARY");
    case -3:
        return QStringLiteral("SQL_VARBINARY");
    case -2:
        return QStringLiteral("SQL_BINARY");
    case -1:
        return QStringLiteral("SQL_LONGVARCHAR");
    case 1:
        return QStringLiteral("SQL_CHAR");
    case 2:
        return QStringLiteral("SQL_NUMERIC");
    case 3:
        return QStringLiteral("SQL_DECIMAL");
    case 4:
        return QStringLiteral("SQL_INTEGER");
    case 5:
        return QStringLiteral("SQL_SMALLINT");
    case 6:
        return QStringLiteral("SQL_FLOAT");
    case 7:
        return QStringLiteral("SQL_REAL");
    case 8:
        return QStringLiteral("SQL_DOUBLE");
    case 9:
        return QStringLiteral("SQL_DATE");
    case 10:
        return QStringLiteral("SQL_TIME");
    case 11:
        return QStringLiteral("SQL_TIMESTAMP");
    case 12:
        return QStringLiteral("SQL_VARCHAR");
    default:
        return QStringLiteral("Unknown (%1)").arg(dataType);
    }
}

} // namespace tw::archive
