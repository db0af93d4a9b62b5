/*
 * QUENRA_ODBC: plain C functions over ODBC (unixODBC on Linux).
 *
 * Conventions shared by every function:
 * - Texts are NUL-terminated UTF-8. Record lists, value lists and the lists
 *   the library returns are "multi-strings": entries each ended by NUL, then
 *   one more NUL; an empty list is a single NUL.
 * - Every list or text returned through a `char**` argument is allocated by
 *   the library and must be handed back to ODBCFreeString. An out pointer is
 *   set to NULL when nothing is returned.
 * - `error` is a caller buffer of at least 512 bytes. The library writes at
 *   most 511 bytes and a NUL into it (cut at a character boundary). Functions
 *   that open a data source empty it first; on failure it holds the reason and
 *   a few successful calls leave a notice in it. It may be NULL.
 * - Results: 1 success, 0 failure; listing functions return a count with -1
 *   for failure.
 * - A data source is named by `dsn`, or by `connect`, an ODBC connect string
 *   that is used unchanged when it is not empty ("DSN=<dsn>" otherwise).
 * - Table and column names the library puts into SQL are quoted with the
 *   driver's identifier quote character (so they are case-sensitive on
 *   servers that fold unquoted names); values are bound as parameters.
 *   Filters are SQL conditions without WHERE and, like statements passed to
 *   ODBCExecuteSQL, run as given. A filter longer than 511 UTF-16 units is
 *   refused.
 *
 * Threads: the library keeps process-wide state (the read cursor, the type
 * maps of table creation) and takes no lock: callers serialise their calls.
 */
#ifndef QUENRA_ODBC_QUENRAODBC_H
#define QUENRA_ODBC_QUENRAODBC_H

#if defined(QUENRA_ODBC_BUILDING)
#define QUENRA_ODBC_EXPORT __attribute__((visibility("default")))
#else
#define QUENRA_ODBC_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Releases a text or list the library returned. NULL is ignored. */
QUENRA_ODBC_EXPORT void ODBCFreeString(char* buffer);

/* Does nothing: this library never routes requests through the authorization
 * server. Always 0. */
QUENRA_ODBC_EXPORT int ODBCAuthSvrConnect(void);

/* ---- Data sources -------------------------------------------------------- */

/* Runs `statement` as given. 1 executed, 0 failed ("SQL Error - [...]"). */
QUENRA_ODBC_EXPORT int ODBCExecuteSQL(const char* dsn, const char* connect, const char* statement, char* error);

/* Lists the "user" or "system" data sources (kind compared ignoring case).
 * Returns the count or -1. After a complete listing `error` holds
 * "::SQLDataSources() error 100". */
QUENRA_ODBC_EXPORT int ODBCListAllDataSources(const char* kind, char** names, char** descriptions, char* error);

/* Nineteen label and value pairs of the driver's information for data source
 * `dsn`. `cursorLibrary` is a decimal text; non-zero opens through the driver
 * manager's cursor library. Returns 19, or 0 with two empty lists. */
QUENRA_ODBC_EXPORT int ODBCGetDSNInfo(
    const char* dsn, const char* cursorLibrary, char** labels, char** values, char* error);

/* Adds a system data source on the SQLite 3 driver for database file `file`.
 * 1 created, 0 failed. Values holding line breaks are refused. */
QUENRA_ODBC_EXPORT int ODBCCreateAccessSystemDSN(
    const char* name, const char* description, const char* file, char* error);

/* Copies database file `source` (empty: the template "QuenraSQLite.db" next to
 * the running program) to `destination`, creating missing folders. The copy
 * is written under a temporary name and renamed, so a failure leaves no
 * partial file. With `overwrite` 0 an existing destination is kept: result 1
 * and "File exists, not overwritten.". */
QUENRA_ODBC_EXPORT int ODBCCopyDatabase(const char* source, const char* destination, int overwrite, char* error);

/* Creates and returns <data folder>/<company>/<product> (the data folder is
 * $XDG_DATA_HOME or ~/.local/share). `path` is a caller buffer of at least
 * 1024 bytes. 1 on success; 0 and an empty path when a name holds "/" or is
 * "." or "..", or the path does not fit. */
QUENRA_ODBC_EXPORT int ODBCGetPersonalFolder(const char* company, const char* product, char* path);

/* ---- Records of one table ------------------------------------------------ */

/* Appends the records of `record` (entries "column=value"; the entry "@"
 * separates records; an empty value stores NULL; columns matched ignoring
 * case). Values longer than 32,767 characters are cut, with a notice.
 * Returns 1 when the last record was stored, 0 otherwise. */
QUENRA_ODBC_EXPORT int ODBCAddRecord(
    const char* dsn, const char* connect, const char* table, const char* record, char* error);

/* Sets the columns of `record` (matched exactly) in the first record that
 * `filter` selects. 1 updated, 0 failed or none selected. */
QUENRA_ODBC_EXPORT int ODBCUpdateRecord(
    const char* dsn, const char* connect, const char* table, const char* filter, const char* record, char* error);

/* The same for every selected record. 1 when all were updated. */
QUENRA_ODBC_EXPORT int ODBCUpdateRecords(
    const char* dsn, const char* connect, const char* table, const char* filter, const char* record, char* error);

/* For each value of the multi-string `values`, deletes the first record whose
 * column `field` reads as that text. Ends the read cursor. 1 when the table
 * was read (also when nothing matched), 0 when it could not be read. */
QUENRA_ODBC_EXPORT int ODBCDeleteByField(
    const char* dsn, const char* connect, const char* table, const char* field, const char* values, char* error);

/* Deletes the records `filter` selects (every record when it is empty).
 * Ends the read cursor. 1 executed, 0 failed. */
QUENRA_ODBC_EXPORT int ODBCDeleteAllRecords(
    const char* dsn, const char* connect, const char* table, const char* filter, char* error);

/* 1 when `filter` selects a record, 0 otherwise ("No records found"). */
QUENRA_ODBC_EXPORT int ODBCRecordExists(
    const char* dsn, const char* connect, const char* table, const char* filter, char* error);

/* ---- Catalogue ----------------------------------------------------------- */

/* Lists the tables: names, types, qualifiers, owners, remarks. Count or -1. */
QUENRA_ODBC_EXPORT int ODBCListAllTables(const char* dsn, const char* connect, char** names, char** types,
    char** qualifiers, char** owners, char** remarks, char* error);

/* Lists the columns of `table` (matched literally, not as a pattern). The last
 * six lists hold signed decimal numbers. Count or -1. */
QUENRA_ODBC_EXPORT int ODBCListAllColumns(const char* dsn, const char* connect, const char* table, char** names,
    char** remarks, char** owners, char** qualifiers, char** tableNames, char** typeNames, char** dataTypes,
    char** lengths, char** precisions, char** nullables, char** scales, char** radixes, char* error);

/* A report of the driver's data types as a list of lines; returns the number
 * of lines. Failures appear as lines; the last line is "Finished.". */
QUENRA_ODBC_EXPORT int ODBCSQLGetTypeInfo(const char* dsn, const char* connect, char** report);

/* Creates `table` from `columns`, blank-separated tokens name=type or
 * name=type=size with generic types char, numeric, integer, smallint, float,
 * real, double, datetime, varchar, longvarchar (or their ODBC type codes).
 * Sizes are digits, optionally "digits,digits". 1 created or a table of that
 * name (ignoring case) exists, 0 failed. `statement` receives the CREATE
 * TABLE text that was run, or NULL. */
QUENRA_ODBC_EXPORT int ODBCCreateTable(
    const char* dsn, const char* connect, const char* table, const char* columns, char* error, char** statement);

/* ---- Read cursor (one per process) -------------------------------------- */

/* Opens the cursor on `source`: a statement starting with "select " (run as
 * given) or a table name; a non-empty filter is appended with WHERE. Ends a
 * cursor that is open. 1 open, 0 failed. */
QUENRA_ODBC_EXPORT int ODBCxReadPrepare(
    const char* dsn, const char* connect, const char* source, const char* filter, char* error);

/* The error text of ODBCxReadNext and ODBCxReadNextEx at the rows' true end. */
#define QUENRA_ODBC_NO_MORE_RECORDS "No more records."

/* The next row as a list of texts (NULL and binary values as empty entries).
 * 0 with QUENRA_ODBC_NO_MORE_RECORDS at the end, "No more records - no recordset."
 * without a cursor, and the driver's message once a row could not be fetched
 * (the rows before it were delivered, the rest are not). */
QUENRA_ODBC_EXPORT int ODBCxReadNext(char** values, char* error);

/* Up to 1000 rows (fewer once 1,048,576 UTF-16 units were read; at least one)
 * as one flat list. `rowCount` (a buffer of at least 16 bytes) receives the
 * number of rows as text, `entryCount` the number of entries. */
QUENRA_ODBC_EXPORT int ODBCxReadNextEx(char** values, char* rowCount, int* entryCount, char* error);

/* The column names of the cursor, each in square brackets; `count` (at least
 * 16 bytes) receives their number as text. 0 without a cursor. */
QUENRA_ODBC_EXPORT int ODBCxReadColumns(char* count, char** names);

/* Closes the cursor. Always 1. */
QUENRA_ODBC_EXPORT int ODBCxReadEnd(void);

#ifdef __cplusplus
}
#endif

#endif /* QUENRA_ODBC_QUENRAODBC_H */
