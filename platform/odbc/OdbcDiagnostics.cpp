/*
 * Turns the diagnostic records held by an ODBC handle into message and state text. databaseError
 * calls readDiagnostics, which walks the records from number 1, fetching each through readRecord
 * in the narrow or wide form the caller chose, and wraps the result in a Status carrying the
 * return code. The driver manager discards a handle's records at the next call on it, so they have
 * to be read straight after the failure and before the handle is freed.
 */
#include "platform/odbc/OdbcDiagnostics.h"

#include "platform/odbc/OdbcText.h"

#include <sql.h>
#include <sqlucode.h>

#include <optional>

namespace tw::odbc {

namespace odbc_diagnostics {

struct Record {
    std::string state;
    SQLINTEGER native = 0;
    std::string message;
};

// Both forms yield UTF-8. A message longer than the buffer returns SQL_SUCCESS_WITH_INFO, so it is
// kept as cut; nullopt stands for the end of the records and for a failed read alike.
std::optional<Record> readRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT number, DiagnosticText form)
{
    Record record;
    SQLSMALLINT length = 0;
    if (form == DiagnosticText::NarrowUtf8) {
        SQLCHAR state[6] = {};
        SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
        if (!succeeded(SQLGetDiagRec(
                handleType, handle, number, state, &record.native, text, SQL_MAX_MESSAGE_LENGTH, &length))) {
            return std::nullopt;
        }
        record.state = reinterpret_cast<const char*>(state);
        // A message cut at the buffer's end may end inside a character.
        assignFromNarrow(record.message, reinterpret_cast<const char*>(text), SQL_MAX_MESSAGE_LENGTH);
        return record;
    }
    SQLWCHAR state[6] = {};
    SQLWCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
    if (!succeeded(
            SQLGetDiagRecW(handleType, handle, number, state, &record.native, text, SQL_MAX_MESSAGE_LENGTH, &length))) {
        return std::nullopt;
    }
    record.state = fromWide(state);
    record.message = fromWide(text);
    return record;
}

} // namespace odbc_diagnostics

OdbcDiagnostics readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, DiagnosticText form)
{
    OdbcDiagnostics diagnostics;
    for (SQLSMALLINT number = 1;; ++number) {
        std::optional<odbc_diagnostics::Record> record = odbc_diagnostics::readRecord(handleType, handle, number, form);
        if (!record) {
            break;
        }
        std::string& message = record->message;
        // The origins ("[unixODBC][Driver Manager]") go to the state text, the rest is the message.
        std::string origin;
        // "[unixODBC][Driver Manager]Not found" takes two rounds and leaves "Not found". A bracket
        // that is never closed stays in the message.
        while (!message.empty() && message.front() == '[') {
            const size_t close = message.find(']');
            if (close == std::string::npos) {
                break;
            }
            origin += message.substr(0, close + 1);
            message.erase(0, close + 1);
        }
        diagnostics.message += message + "\n";
        diagnostics.state
            += "State:" + record->state + ",Native:" + std::to_string(record->native) + ",Origin:" + origin + "\n";
    }
    return diagnostics;
}

Status databaseError(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, std::string* state, DiagnosticText form)
{
    OdbcDiagnostics diagnostics = readDiagnostics(handleType, handle, form);
    // Each record adds at least its line break, so an empty message means that no record was read.
    if (diagnostics.message.empty()) {
        diagnostics.message = "ODBC call failed with return code " + std::to_string(rc) + "\n";
    }
    if (state) {
        *state = diagnostics.state;
    }
    return Status::error(diagnostics.message, rc);
}

} // namespace tw::odbc
