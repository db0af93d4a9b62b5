/*
 * The exports of libQUENRA_ODBC.so reached through dlopen and dlsym, as a
 * program that loads the library by name does. Written in C so the public
 * header is compiled as C too.
 */
#ifndef QUENRA_ODBC_TESTS_QUENRAODBCAPI_H
#define QUENRA_ODBC_TESTS_QUENRAODBCAPI_H

#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The one list of exports, each entry pairing the exported name with the member that holds its
   address. It is expanded once to declare the members of QuenraOdbcApi and once in quenraOdbcLoad
   to resolve them, so a new entry here extends both. The exported name must be declared in the
   public header, because the member takes its type from there. For example, X(ODBCFreeString,
   freeString) declares a pointer named freeString and later looks up the text "ODBCFreeString". */
#define QUENRA_ODBC_EXPORTS(X)                                                                                         \
    X(ODBCAddRecord, addRecord)                                                                                        \
    X(ODBCAuthSvrConnect, authSvrConnect)                                                                              \
    X(ODBCCopyDatabase, copyDatabase)                                                                                  \
    X(ODBCCreateAccessSystemDSN, createAccessSystemDsn)                                                                \
    X(ODBCCreateTable, createTable)                                                                                    \
    X(ODBCDeleteAllRecords, deleteAllRecords)                                                                          \
    X(ODBCDeleteByField, deleteByField)                                                                                \
    X(ODBCExecuteSQL, executeSql)                                                                                      \
    X(ODBCFreeString, freeString)                                                                                      \
    X(ODBCGetDSNInfo, getDsnInfo)                                                                                      \
    X(ODBCGetPersonalFolder, getPersonalFolder)                                                                        \
    X(ODBCListAllColumns, listAllColumns)                                                                              \
    X(ODBCListAllDataSources, listAllDataSources)                                                                      \
    X(ODBCListAllTables, listAllTables)                                                                                \
    X(ODBCRecordExists, recordExists)                                                                                  \
    X(ODBCSQLGetTypeInfo, sqlGetTypeInfo)                                                                              \
    X(ODBCUpdateRecord, updateRecord)                                                                                  \
    X(ODBCUpdateRecords, updateRecords)                                                                                \
    X(ODBCxReadColumns, readColumns)                                                                                   \
    X(ODBCxReadEnd, readEnd)                                                                                           \
    X(ODBCxReadNext, readNext)                                                                                         \
    X(ODBCxReadNextEx, readNextEx)                                                                                     \
    X(ODBCxReadPrepare, readPrepare)

/* The table callers use in place of linking to the library. Its members may be called only after
   quenraOdbcLoad has returned 1, since a failed load leaves some of them null. */
typedef struct QuenraOdbcApi {
    /* The dlopen handle that the lookups go through; null when the library could not be opened. */
    void* library;
/* __typeof__ does not evaluate its operand, so naming the function here creates no link-time
   reference to it. A changed signature in the public header changes the pointer type too, and
   calls that no longer fit are caught when the tests are compiled. */
#define QUENRA_ODBC_MEMBER(name, member) __typeof__(name)* member;
    /* The entries carry no separators because the member macro ends each declaration with its own
       semicolon. */
    QUENRA_ODBC_EXPORTS(QUENRA_ODBC_MEMBER)
#undef QUENRA_ODBC_MEMBER
} QuenraOdbcApi;

/* Loads the library at `path` and resolves every export. 1 on success; 0
 * with the reason (at most `size` bytes) in `error`. */
int quenraOdbcLoad(const char* path, QuenraOdbcApi* api, char* error, unsigned long size);

#ifdef __cplusplus
}
#endif

#endif
