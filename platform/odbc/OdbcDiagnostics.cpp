#include "platform/odbc/OdbcDiagnostics.h"

#include "platform/odbc/OdbcText.h"

#include <sql.h>
#include <sqlucode.h>

namespace tw::odbc {

OdbcDiagnostics readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    OdbcDiagnostics diagnostics;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc
            = SQLGetDiagRecW(handleType, handle, record, state, &native, text, SQL_MAX_MESSAGE_LENGTH, &length);
        if (!succeeded(rc)) {
            break;
        }
        std::string message = fromWide(text);
        // The origins ("[unixODBC][Driver Manager]") go to the state text, the rest is the message.
        std::string origin;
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
            += "State:" + fromWide(state) + ",Native:" + std::to_string(native) + ",Origin:" + origin + "\n";
    }
    return diagnostics;
}

Status databaseError(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, std::string* state)
{
    OdbcDiagnostics diagnostics = readDiagnostics(handleType, handle);
    if (diagnostics.message.empty()) {
        diagnostics.message = "ODBC call failed with return code " + std::to_string(rc) + "\n";
    }
    if (state) {
        *state = diagnostics.state;
    }
    return Status::error(diagnostics.message, rc);
}

} // namespace tw::odbc
