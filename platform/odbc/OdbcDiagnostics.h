#pragma once
// Database errors. A failed ODBC call becomes a tw::Status whose code is the
// call's return code and whose message holds one line per diagnostic record
// (each ended by "\n", the leading "[vendor][component]" origins removed),
// as callers print them into their error texts.

#include "base/Result.h"

#include <sqltypes.h>

#include <string>

namespace tw::odbc {

struct OdbcDiagnostics {
    std::string message; // "text\n" per record
    std::string state; // "State:%s,Native:%ld,Origin:%s\n" per record
};

// How the records are read. A driver without wide functions (SQLite's)
// writes its messages narrow, and the driver manager widens them byte by
// byte for SQLGetDiagRecW, so that UTF-8 would come back as its bytes read
// as Latin-1; where the connection's narrow text is UTF-8
// (OdbcConnection::narrowTextIsUtf8), the records are read narrow instead.
enum class DiagnosticText { Wide, NarrowUtf8 };

OdbcDiagnostics readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, DiagnosticText form = DiagnosticText::Wide);

// The failure of a call on `handle` that returned `rc`; `state` (optional)
// receives the state text of the records.
Status databaseError(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, std::string* state = nullptr,
    DiagnosticText form = DiagnosticText::Wide);

inline bool succeeded(SQLRETURN rc)
{
    return rc == 0 || rc == 1; // SQL_SUCCESS, SQL_SUCCESS_WITH_INFO
}

} // namespace tw::odbc
