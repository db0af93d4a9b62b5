/*
 * Reads the driver's data types and puts their codes into words. Open runs the query for
 * m_nDataType, so set that first; Load then empties the lists and adds one entry to each per row,
 * so one index describes one type across them all. The static text functions turn the stored
 * numbers, including the -1 kept for NULL, into display text.
 */
#include "console/archive/CODBCTypeInfo.h"

#include "console/archive/CODBCColumns.h"

namespace tw::archive {

namespace {

// Keeps the number visible for codes without a text: 7 gives "Unknown (7)".
QString unknown(int value)
{
    return QStringLiteral("Unknown (%1)").arg(value);
}

} // namespace

CODBCTypeInfo::CODBCTypeInfo(odbc::OdbcConnection& database)
    : CatalogueRecordset(database)
{
}

Status CODBCTypeInfo::Open()
{
    // Function 0 skips the driver support test in openCatalogue, so false here means a closed
    // connection or no statement handle; it is turned into an error below.
    auto opened = openCatalogue(0, [this](odbc::Statement& statement) { return statement.typeInfo(m_nDataType); });
    if (!opened) {
        return opened.status();
    }
    return *opened ? Status::ok() : Status::error("SQLGetTypeInfo could not run on the connection");
}

Status CODBCTypeInfo::Load()
{
    // Cleared before any row is read, so a Load without an open result leaves the lists empty, and
    // a second Load does not append to the first.
    for (auto* list : { &m_astrCreateParams, &m_astrLiteralPrefixes, &m_astrLiteralSuffixes, &m_astrLocalTypeNames,
             &m_astrTypeNames }) {
        list->clear();
    }
    for (auto* list :
        { &m_anAutoIncrements, &m_anCaseSensitives, &m_anDataTypes, &m_anMaximumScales, &m_anMinimumScales, &m_anMoneys,
            &m_anNullables, &m_anSearchables, &m_anUnsignedAttributes, &m_anPrecisions }) {
        list->clear();
    }
    return loadRows([this](odbc::CatalogueRowReader& row) {
        const auto text = [&row](SQLUSMALLINT column) { return QString::fromStdString(row.text(column)); };
        // A NULL becomes the shared null marker unless the caller names another value; the columns
        // whose NULL must be told apart as "not given" pass -1.
        const auto number = [&row](SQLUSMALLINT column, long nullValue = odbc::kShortNullMarker) {
            return static_cast<int>(row.shortInteger(column, nullValue));
        };
        m_astrTypeNames.append(text(1));
        // Date and time codes are folded to the older numbers, so 93 is stored as 11, and
        // GetDataTypeText must be given these stored codes.
        m_anDataTypes.append(odbc2Type(number(2)));
        m_anPrecisions.append(static_cast<int>(row.longInteger(3)));
        m_astrLiteralPrefixes.append(text(4));
        m_astrLiteralSuffixes.append(text(5));
        m_astrCreateParams.append(text(6));
        m_anNullables.append(number(7));
        m_anCaseSensitives.append(number(8));
        m_anSearchables.append(number(9));
        m_anUnsignedAttributes.append(number(10, -1));
        m_anMoneys.append(number(11));
        m_anAutoIncrements.append(number(12, -1));
        m_astrLocalTypeNames.append(text(13));
        m_anMinimumScales.append(number(14, -1));
        m_anMaximumScales.append(number(15, -1));
    });
}

QString CODBCTypeInfo::GetDataTypeText(int dataType)
{
    // Codes 9 and 10 are named here; the rest take the names used for table columns.
    switch (dataType) {
    case 9:
        return QStringLiteral("SQL_DATETIME");
    case 10:
        return QStringLiteral("SQL_INTERVAL");
    default:
        return CODBCColumns::DataTypeText(dataType);
    }
}

QString CODBCTypeInfo::GetSearchableText(int value)
{
    switch (value) {
    case 0:
        return QStringLiteral("Unsearchable");
    case 1:
        return QStringLiteral("Like only");
    case 2:
        return QStringLiteral("All except like");
    case 3:
        return QStringLiteral("Searchable");
    default:
        return unknown(value);
    }
}

QString CODBCTypeInfo::GetNullableText(int value)
{
    switch (value) {
    case 0:
        return QStringLiteral("No");
    case 1:
        return QStringLiteral("Yes");
    case 2:
        // This is the driver's own answer 2, without a number, unlike the text for unlisted codes.
        return QStringLiteral("Unknown");
    default:
        return unknown(value);
    }
}

QString CODBCTypeInfo::GetAutoIncrementText(int value)
{
    switch (value) {
    case -1:
        // -1 is the NULL kept by Load and shows as blank, not as "No".
        return QString();
    case 0:
        return QStringLiteral("No");
    case 1:
        return QStringLiteral("Yes");
    default:
        return unknown(value);
    }
}

QString CODBCTypeInfo::GetScaleText(int value)
{
    return value == -1 ? QString() : QString::number(value);
}

QString CODBCTypeInfo::GetUnsignedText(int value)
{
    // Any value other than -1 and 0 reads as "Yes", with no "Unknown" text.
    return value == -1 ? QString() : value == 0 ? QStringLiteral("No") : QStringLiteral("Yes");
}

} // namespace tw::archive
