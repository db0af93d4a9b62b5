/*
 * Runs one SQL statement and walks through its result. Open() executes the text, preBindFields()
 * turns the column descriptions into m_pFields, and MoveFirst() fetches the first row. Both moves
 * go through fetch(), which sets m_bEOF and lets readFields() overwrite the values in m_pFields,
 * so the getters show the row read last and need a successful Open() before them. An empty result
 * opens too, with IsEOF() true at once. Open() begins with Close(), so the same object can run one
 * statement after another.
 */
#include "console/archive/CODBCDynamicRecordset.h"

#include "console/archive/FieldConversions.h"
#include "console/archive/RowReader.h"
#include "platform/odbc/ConnectText.h"
#include "platform/odbc/OdbcDiagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include <QStringList>

#include <cstdio>

namespace tw::archive {

namespace {

constexpr std::size_t kMaxBinaryBytes = 255;
const char* const kPastEnd = "Attempt to scroll past end or before beginning of data.";

QString shown(const QString& connect)
{
    return QString::fromStdString(odbc::maskPasswords(connect.toStdString()));
}

} // namespace

CODBCDynamicRecordset::CODBCDynamicRecordset(odbc::OdbcConnection& database)
    : m_database(database)
{
}

CODBCDynamicRecordset::~CODBCDynamicRecordset() = default;

QString CODBCDynamicRecordset::GetSqlQuery() const
{
    std::printf("GetSqlQuery: %s\n", m_strSqlQuery.toUtf8().constData());
    return m_strSqlQuery;
}

// Only the trace is masked: the returned string still holds any password given to
// SetConnectString().
QString CODBCDynamicRecordset::GetConnectString() const
{
    std::printf("GetConnectString: %s\n", shown(m_strConnectString).toUtf8().constData());
    return m_strConnectString;
}

// Masks the returned text as well as the trace, so the result is for display and not for
// connecting.
QString CODBCDynamicRecordset::GetDefaultConnect() const
{
    if (m_strConnectString.isEmpty()) {
        const QString connect = shown(QString::fromStdString(m_database.connectString()));
        std::printf("A GetDefaultConnect: %s\n", connect.toUtf8().constData());
        return connect;
    }
    const QString connect = shown(m_strConnectString);
    std::printf("B GetDefaultConnect: %s\n", connect.toUtf8().constData());
    return connect;
}

Status CODBCDynamicRecordset::Open()
{
    Close();
    // The clauses are appended as plain text, so a query used with a filter must not bring its own
    // WHERE. "SELECT * FROM T" with filter "A = 1" and sort "B" becomes "SELECT * FROM T WHERE A =
    // 1 ORDER BY B".
    QString sql = m_strSqlQuery;
    if (!m_strFilter.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + m_strFilter;
    }
    if (!m_strSort.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + m_strSort;
    }
    // Stays local until it has executed: a failure returns with m_statement still null from
    // Close(). The cursor type must be set before execution, since an open cursor no longer takes
    // it.
    auto statement = std::make_unique<odbc::Statement>(m_database);
    if (statement->handle()) {
        // A driver without static cursors answers with a warning and keeps its own.
        SQLSetStmtAttr(statement->handle(), SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
    }
    if (Status executed = statement->execDirect(sql.toStdString()); !executed) {
        return executed;
    }
    m_statement = std::move(statement);
    m_bFetched = false;
    if (Status bound = preBindFields(); !bound) {
        Close();
        return bound;
    }
    std::printf("DoFieldExchange:\nFields: %u\n\n", static_cast<unsigned>(m_pFields.size()));
    if (Status moved = MoveFirst(); !moved) {
        Close();
        return moved;
    }
    return Status::ok();
}

Status CODBCDynamicRecordset::preBindFields()
{
    std::printf("PreBindFields:\nFields: %u\n\n", static_cast<unsigned>(m_pFields.size()));
    auto columns = m_statement->resultColumns();
    if (!columns) {
        return columns.status();
    }
    m_nResultColumns = *columns;
    // ODBC numbers columns from 1 and m_pFields starts at 0, so column 1 becomes m_pFields[0].
    // readFields() counts on that, which is why a column of kind 0 gets an entry too.
    for (SQLSMALLINT column = 1; column <= m_nResultColumns; ++column) {
        auto description = m_statement->describe(static_cast<SQLUSMALLINT>(column));
        if (!description) {
            return description.status();
        }
        CODBCDynamicField field;
        field.m_nSqlType = description->sqlType;
        field.m_nDecimalDigits = description->decimalDigits;
        field.m_nNullable = description->nullable;
        field.m_nColumnSize = static_cast<std::uint32_t>(description->columnSize);
        // The size of these types counts digits only; two more leave room for the sign and the
        // decimal point. Ten digits give 12.
        if (field.m_nSqlType == SQL_NUMERIC || field.m_nSqlType == SQL_DECIMAL) {
            field.m_nColumnSize += 2;
        }
        field.m_strName = QStringLiteral("[%1]").arg(QString::fromStdString(description->name));
        field.m_nKind = CODBCDynamicField::KindOf(field.m_nSqlType);
        m_pFields.push_back(std::move(field));
    }
    return Status::ok();
}

// References handed out by GetField() end here, as the fields go with the statement. With m_bEOF
// true, MoveNext() on a closed recordset returns the past-end error.
void CODBCDynamicRecordset::Close()
{
    m_statement.reset();
    m_pFields.clear();
    m_nResultColumns = 0;
    m_bEOF = true;
    m_bFetched = false;
}

Status CODBCDynamicRecordset::fetch(SQLSMALLINT orientation)
{
    if (!m_statement) {
        return Status::error(kPastEnd);
    }
    SQLRETURN rc = SQLFetchScroll(m_statement->handle(), orientation, 0);
    // Only a failed rewind gets a second try; an error on SQL_FETCH_NEXT goes on to the tests
    // below. After the rerun the first row is simply the next one.
    if (rc == SQL_ERROR && orientation == SQL_FETCH_FIRST) {
        // A forward-only cursor starts again by running the statement again.
        m_statement->closeCursor();
        if (Status executed = m_statement->execute(); !executed) {
            return executed;
        }
        rc = SQLFetchScroll(m_statement->handle(), SQL_FETCH_NEXT, 0);
    }
    // Set even when no row came: the cursor has left its start, so a later MoveFirst() has to
    // rewind.
    m_bFetched = true;
    if (rc == SQL_NO_DATA) {
        m_bEOF = true;
        return Status::ok();
    }
    if (!odbc::succeeded(rc)) {
        m_bEOF = true;
        return odbc::databaseError(rc, SQL_HANDLE_STMT, m_statement->handle());
    }
    m_bEOF = false;
    // While counting, the fields keep the values of the row read before the count.
    return m_bCountOnly ? Status::ok() : readFields();
}

Status CODBCDynamicRecordset::MoveFirst()
{
    // The first fetch after Open() asks for the next row, which forward-only cursors can do as
    // well; a real rewind is needed only later.
    return fetch(m_bFetched ? SQL_FETCH_FIRST : SQL_FETCH_NEXT);
}

Status CODBCDynamicRecordset::MoveNext()
{
    // Moving onto the end succeeds, moving on from it does not. With two rows, MoveFirst() and two
    // calls of MoveNext() succeed and the third MoveNext() fails, which is what ends the loop in
    // CountRecords().
    if (m_bEOF) {
        return Status::error(kPastEnd);
    }
    return fetch(SQL_FETCH_NEXT);
}

// Goes through the columns in rising order, the only order many ODBC drivers accept for fetching
// single values. The first failure stops it, so fields before that column hold the new row and
// those after it still the previous one.
Status CODBCDynamicRecordset::readFields()
{
    for (std::size_t index = 0; index < m_pFields.size(); ++index) {
        CODBCDynamicField& field = m_pFields[index];
        const auto column = static_cast<SQLUSMALLINT>(index + 1);
        field.m_bDirty = false;
        // Stays true unless a value arrives. On NULL the text and byte members keep what an
        // earlier row left there, so m_bNull has to be looked at before them.
        bool isNull = true;
        Status read;
        switch (field.m_nKind) {
        case 1:
        case 2: {
            unsigned char value = 0;
            read = m_statement->getFixed(column, field.m_nKind == 1 ? SQL_C_BIT : SQL_C_UTINYINT, &value, 1, isNull);
            field.m_nValue = value;
            break;
        }
        case 3:
        case 4: {
            SQLINTEGER value = 0;
            read = m_statement->getFixed(column, SQL_C_SLONG, &value, sizeof(value), isNull);
            field.m_nValue = value;
            break;
        }
        case 6:
        case 7: {
            double value = 0;
            read = m_statement->getFixed(column, SQL_C_DOUBLE, &value, sizeof(value), isNull);
            // The detour through float leaves what a single can hold: 0.1 becomes about
            // 0.1000000015.
            field.m_dValue = field.m_nKind == 6 ? static_cast<float>(value) : value;
            break;
        }
        case 9:
        case 11: {
            auto bytes = m_statement->getBytes(column, field.m_nKind == 9 ? kMaxBinaryBytes : SIZE_MAX);
            read = bytes.status();
            if (bytes && bytes->has_value()) {
                field.m_bytes = QByteArray::fromStdString(**bytes);
                isNull = false;
            }
            break;
        }
        case 10: {
            auto text = ReadText(*m_statement, column, field.TextLength());
            read = text.status();
            if (text && text->has_value()) {
                field.m_strValue = **text;
                isNull = false;
            }
            break;
        }
        case 15:
            read = m_statement->getFixed(
                column, SQL_C_TYPE_TIMESTAMP, &field.m_timestamp, sizeof(field.m_timestamp), isNull);
            break;
        default:
            // Skips the update of m_bNull below, so a field of kind 0 stays NULL as it was
            // created.
            continue;
        }
        if (!read) {
            return read;
        }
        field.m_bNull = isNull;
    }
    return Status::ok();
}

const CODBCDynamicField& CODBCDynamicRecordset::GetField(int index) const
{
    std::printf("GetField: %d\n", index);
    return m_pFields[static_cast<std::size_t>(index)];
}

bool CODBCDynamicRecordset::GetFieldText(int index, QString& text, int longDataMode) const
{
    return FieldValueToText(text, m_pFields[static_cast<std::size_t>(index)], longDataMode);
}

bool CODBCDynamicRecordset::GetFieldBytes(int index, QByteArray& bytes) const
{
    return FieldValueToBytes(bytes, m_pFields[static_cast<std::size_t>(index)]);
}

// Changes the field in memory only: this class writes nothing back to the database, and the next
// row read clears the dirty mark.
bool CODBCDynamicRecordset::SetFieldText(int index, const QString& text, QString* error, bool allowLongData)
{
    return TextToFieldValue(text, m_pFields[static_cast<std::size_t>(index)], error, allowLongData);
}

// With three rows, MoveFirst() stands on row 1 and MoveNext() succeeds for row 2, row 3 and the
// end, which makes 3. With none, MoveFirst() is already at the end, the first MoveNext() fails and
// 0 turns into -1. The recordset is left at the end, so MoveFirst() must come before further
// reading.
int CODBCDynamicRecordset::CountRecords(QString& error)
{
    error.clear();
    m_bCountOnly = true;
    int moves = 0;
    Status moved = MoveFirst();
    if (moved) {
        // Every move that returns counts, the one onto the end position too.
        while ((moved = MoveNext())) {
            ++moves;
        }
    }
    error = QString::fromStdString(moved.message());
    m_bCountOnly = false;
    return moves > 0 ? moves : -1;
}

Status CODBCDynamicRecordset::GetAllText(QString& text, bool withHeader)
{
    text.clear();
    if (withHeader) {
        QStringList names;
        for (const CODBCDynamicField& field : m_pFields) {
            // Takes off the brackets that preBindFields() put on: "[Name]" has 6 characters, so
            // mid(1, 4) gives "Name".
            names.append(field.m_strName.startsWith(QChar(u'[')) ? field.m_strName.mid(1, field.m_strName.size() - 2)
                                                                 : field.m_strName);
        }
        text += names.join(QChar(u'\t')) + QChar(u'\n');
    }
    for (Status moved = MoveFirst(); !m_bEOF; moved = MoveNext()) {
        if (!moved) {
            return moved;
        }
        QStringList values;
        for (int index = 0; index < GetFieldCount(); ++index) {
            QString value;
            GetFieldText(index, value, kLongDataSize);
            values.append(value);
        }
        text += values.join(QChar(u'\t')) + QChar(u'\n');
    }
    return Status::ok();
}

} // namespace tw::archive
