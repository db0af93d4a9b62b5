#include "libs/odbc/src/ReadCursor.h"

#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"
#include "libs/odbc/src/CODBCDynamicRecordset.h"
#include "libs/odbc/src/CODBCTables.h"
#include "libs/odbc/src/OdbcErrorText.h"
#include "platform/codec/CharClass.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcText.h"

namespace tw::odbc {

namespace {

constexpr int kMaxBlockRows = 1000;
constexpr size_t kMaxBlockUnits = 1048576;

bool startsWithSelect(std::string_view text)
{
    return text.size() >= 7 && text::EqualsNoCaseAscii(text.substr(0, 7), "select ");
}

} // namespace

ReadCursor& ReadCursor::instance()
{
    static ReadCursor cursor;
    return cursor;
}

ReadCursor::~ReadCursor()
{
    end();
}

int ReadCursor::prepare(
    const DataSource& source, std::string_view sourceText, std::string_view filter, std::string& error)
{
    end();
    if (!acceptFilter(filter, error)) {
        return 0;
    }
    m_database = std::make_unique<OdbcConnection>();
    if (!OpenDataSource(*m_database, source, error)) {
        return 0;
    }
    m_recordset = std::make_unique<CODBCDynamicRecordset>(*m_database);
    if (startsWithSelect(sourceText)) {
        m_recordset->SetSQL(std::string(sourceText));
    } else {
        m_recordset->SetTable(CODBCTables::spelling(*m_database, sourceText));
    }
    m_recordset->SetFilter(std::string(filter));
    const Status status
        = m_recordset->Open(CODBCDynamicRecordset::OpenType::ForwardOnly, CODBCDynamicRecordset::ReadOnly);
    if (!status) {
        error = FlattenErrorText(status.message());
        end();
        return 0;
    }
    return 1;
}

bool ReadCursor::checkRow(std::string& error) const
{
    if (!m_recordset) {
        error = "No more records - no recordset.";
        return false;
    }
    if (m_recordset->IsEOF()) {
        error = m_failure.empty() ? QUENRA_ODBC_NO_MORE_RECORDS : m_failure;
        return false;
    }
    return true;
}

size_t ReadCursor::takeRow(std::vector<std::string>& values)
{
    size_t bytes = 0;
    for (int n = 0; n < m_recordset->GetFieldCount(); ++n) {
        // The row is left behind: its texts move into the list.
        std::string& text = values.emplace_back();
        m_recordset->TakeFieldText(n, text, true);
        bytes += text.size();
    }
    // A row that cannot be read ends the rows (the recordset turns EOF); its
    // message, not "No more records.", then tells the caller that the rows
    // it has are not all of them.
    if (const Status moved = m_recordset->MoveNext(); !moved) {
        m_failure = FlattenErrorText(moved.message());
    }
    return bytes;
}

int ReadCursor::next(std::vector<std::string>& values, std::string& error)
{
    if (!checkRow(error)) {
        return 0;
    }
    takeRow(values);
    return 1;
}

int ReadCursor::nextBlock(std::vector<std::string>& values, int& rows, std::string& error)
{
    rows = 0;
    if (!checkRow(error)) {
        return 0;
    }
    // Most blocks are full: room for a whole block at once.
    values.reserve(
        values.size() + static_cast<size_t>(kMaxBlockRows) * static_cast<size_t>(m_recordset->GetFieldCount()));
    // A text has at most as many UTF-16 units as bytes: units are counted
    // only once the block's bytes could make the limit.
    size_t bytes = 0;
    size_t units = 0;
    size_t counted = values.size();
    do {
        bytes += takeRow(values);
        ++rows;
        if (bytes >= kMaxBlockUnits) {
            for (; counted < values.size(); ++counted) {
                units += utf16Length(values[counted]);
            }
        }
    } while (!m_recordset->IsEOF() && rows < kMaxBlockRows && units < kMaxBlockUnits);
    return 1;
}

int ReadCursor::columns(std::vector<std::string>& names) const
{
    if (!m_recordset) {
        return 0;
    }
    for (int n = 0; n < m_recordset->GetFieldCount(); ++n) {
        names.push_back(m_recordset->Field(n).name());
    }
    return 1;
}

void ReadCursor::end()
{
    m_failure.clear();
    m_recordset.reset();
    m_database.reset();
}

} // namespace tw::odbc
