/*
 * Binds C buffers to the leading result columns and turns what a fetch left in them into field
 * values. bind() runs once after the result is described and chooses a buffer for each column by
 * its kind, size and the text form; it stops at the first column it cannot bind. After each fetch,
 * take() reads one column's indicator and buffer into its field, or reads a long text again
 * through the field itself. The driver writes into the Column objects directly, so they must stay
 * where they are for as long as the statement is bound.
 */
#include "libs/odbc/src/BoundColumns.h"

#include "common/text/StringUtilities.h"
#include "libs/odbc/src/CODBCDynamicField.h"
#include "platform/codec/TextCodec.h"
#include "platform/odbc/OdbcText.h"
#include "platform/odbc/Statement.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

namespace tw::odbc {

// One bound column: the C variable of its kind, or a text buffer.
struct BoundColumns::Column {
    // Selects the union member that is valid, both when its address is bound and when take() reads
    // it.
    FieldKind kind = FieldKind::None;
    // Written by the driver at each fetch: SQL_NULL_DATA, SQL_NO_TOTAL or the value's length in
    // bytes.
    SQLLEN indicator = 0;
    union {
        SQLINTEGER integer;
        SQLBIGINT bigInteger;
        SQLCHAR byte;
        SQLSMALLINT shortInteger;
        SQLREAL single;
        SQLDOUBLE real;
        SQL_TIMESTAMP_STRUCT timestamp;
    } number {};
    size_t textUnits = 0; // the most a text keeps
    std::vector<SQLWCHAR> text; // UTF-16: textUnits + 1 units
    std::vector<char> narrowText; // UTF-8: up to 3 bytes for each unit kept, and 1
    bool readsLongTextAgain = false; // when narrowText can be too small
};

namespace {

// The C type and size of a fixed-size kind; false for the others.
bool fixedType(FieldKind kind, SQLSMALLINT& cType, SQLLEN& size)
{
    switch (kind) {
    case FieldKind::Boolean:
        cType = SQL_C_SLONG;
        size = sizeof(SQLINTEGER);
        return true;
    case FieldKind::Long:
        // SQLite's INTEGER holds 64 bits where its driver reports SQL_INTEGER.
        cType = SQL_C_SBIGINT;
        size = sizeof(SQLBIGINT);
        return true;
    case FieldKind::Byte:
        cType = SQL_C_UTINYINT;
        size = sizeof(SQLCHAR);
        return true;
    case FieldKind::Short:
        cType = SQL_C_SSHORT;
        size = sizeof(SQLSMALLINT);
        return true;
    case FieldKind::Single:
        cType = SQL_C_FLOAT;
        size = sizeof(SQLREAL);
        return true;
    case FieldKind::Double:
        cType = SQL_C_DOUBLE;
        size = sizeof(SQLDOUBLE);
        return true;
    case FieldKind::Timestamp:
        cType = SQL_C_TYPE_TIMESTAMP;
        size = sizeof(SQL_TIMESTAMP_STRUCT);
        return true;
    // Text gets its buffer in bind(); the two binary kinds have none there and so end the run of
    // bound columns.
    default:
        return false;
    }
}

} // namespace

BoundColumns::BoundColumns() = default;
BoundColumns::~BoundColumns() = default;

Status BoundColumns::bind(Statement& statement, const std::vector<const CODBCDynamicField*>& fields, TextForm textForm)
{
    m_columns.clear();
    size_t textUnits = 0;
    for (const CODBCDynamicField* field : fields) {
        // Held by pointer because the driver keeps the addresses of its members, which must not
        // move when m_columns grows.
        auto column = std::make_unique<Column>();
        column->kind = field->kind();
        // Columns of no kind are stored as well, so the position in m_columns always gives the
        // column number less 1.
        const auto number = static_cast<SQLUSMALLINT>(m_columns.size() + 1);
        SQLSMALLINT cType = 0;
        SQLLEN size = 0;
        Status status;
        if (column->kind == FieldKind::None) {
            // Never read: nothing to bind, and no SQLGetData call comes before a bound column.
        } else if (fixedType(column->kind, cType, size)) {
            status = statement.bindColumn(number, cType, &column->number, size, &column->indicator);
        } else if (column->kind == FieldKind::Text && textUnits + field->textUnits() <= kMaxBoundTextUnits) {
            column->textUnits = field->textUnits();
            textUnits += column->textUnits;
            // A UTF-16 unit is at most 3 UTF-8 bytes.
            const size_t wholeBytes = 3 * column->textUnits + 1;
            // For example, a column of 40 characters has 80 units and needs 241 bytes, which fit
            // in 256, so Utf8WhereItFits binds it narrow. One of 100 characters has 200 units and
            // needs 601 bytes: Utf8WhereItFits binds it as UTF-16, while Utf8 gives it 256 bytes
            // and marks it to be read again when longer.
            if (textForm == TextForm::Utf8
                || (textForm == TextForm::Utf8WhereItFits && wholeBytes <= kNarrowTextBytes)) {
                column->narrowText.resize(std::min(wholeBytes, kNarrowTextBytes));
                column->readsLongTextAgain = wholeBytes > kNarrowTextBytes;
                status = statement.bindColumn(number, SQL_C_CHAR, column->narrowText.data(),
                    static_cast<SQLLEN>(column->narrowText.size()), &column->indicator);
            } else {
                // One unit past the text's room, and the terminator: the cut
                // sees whether the last unit begins a pair it would split.
                column->text.resize(column->textUnits + 2);
                status = statement.bindColumn(number, SQL_C_WCHAR, column->text.data(),
                    static_cast<SQLLEN>(column->text.size() * sizeof(SQLWCHAR)), &column->indicator);
            }
        } else {
            // Later columns stay unbound even if they would fit, since SQLGetData may be needed
            // for this one and has to come after the last bound column.
            break;
        }
        if (!status) {
            return status;
        }
        m_columns.push_back(std::move(column));
    }
    return Status::ok();
}

Status BoundColumns::take(size_t index, CODBCDynamicField& field, Statement& statement) const
{
    const Column& column = *m_columns[index];
    // One byte of the buffer goes to the terminator, so a full buffer of 256 holds 255 bytes of
    // text.
    const size_t held = column.narrowText.empty() ? 0 : column.narrowText.size() - 1;
    // The indicator gives the full length even when the text was cut to the buffer: 300 with 255
    // held means that the end is missing. SQL_NO_TOTAL leaves the length open, so it is read again
    // too.
    if (column.readsLongTextAgain && column.indicator != SQL_NULL_DATA
        && (column.indicator == SQL_NO_TOTAL || static_cast<size_t>(column.indicator) > held)) {
        return field.fetch(statement, static_cast<SQLUSMALLINT>(index + 1));
    }
    // Every part of the value is set, as by a fresh value, but the text keeps its buffer.
    FieldValue& value = field.valueToRead();
    // The indicator of a column without a kind is never bound and says nothing, so such a value is
    // not NULL, as in CODBCDynamicField::fetch.
    value.isNull = column.kind != FieldKind::None && column.indicator == SQL_NULL_DATA;
    value.integer = 0;
    value.real = 0;
    value.timestamp = {};
    value.bytes.clear();
    if (!value.isNull) {
        switch (column.kind) {
        case FieldKind::Boolean:
            value.integer = column.number.integer;
            break;
        case FieldKind::Long:
            value.integer = column.number.bigInteger;
            break;
        case FieldKind::Byte:
            value.integer = column.number.byte;
            break;
        case FieldKind::Short:
            value.integer = column.number.shortInteger;
            break;
        case FieldKind::Single:
            value.real = column.number.single;
            break;
        case FieldKind::Double:
            value.real = column.number.real;
            break;
        case FieldKind::Timestamp:
            value.timestamp = column.number.timestamp;
            break;
        case FieldKind::Text:
            if (!column.narrowText.empty()) {
                // The indicator can exceed what the buffer holds, so the smaller of the two bounds
                // the view.
                const size_t available
                    = column.indicator == SQL_NO_TOTAL ? held : std::min(static_cast<size_t>(column.indicator), held);
                assignFromNarrow(value.bytes, std::string_view(column.narrowText.data(), available), column.textUnits);
            } else {
                // The indicator counts bytes and is halved to units. A column of 10 characters
                // keeps 20 units in a buffer of 22; up to 21 are passed on, so that the cut to 20
                // can see a pair it would split.
                const size_t heldUnits = column.text.size() - 1;
                const size_t available = column.indicator == SQL_NO_TOTAL
                    ? heldUnits
                    : std::min(static_cast<size_t>(column.indicator) / sizeof(SQLWCHAR), heldUnits);
                const std::u16string_view units(reinterpret_cast<const char16_t*>(column.text.data()), available);
                value.bytes = codec::utf16ToUtf8(text::cutUtf16(units, column.textUnits));
            }
            // The unit limit leaves room for two units a character, so a text of one-unit
            // characters can still be longer than the column size.
            if (field.columnSize() != 0)
                cutToCharacters(value.bytes, field.columnSize());
            break;
        default:
            break;
        }
    }
    return Status::ok();
}

} // namespace tw::odbc
