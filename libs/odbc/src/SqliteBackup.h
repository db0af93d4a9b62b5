#pragma once
// A SQLite database copied as SQLite itself copies a database that is in
// use: the backup reads the source under SQLite's own locks, so the copy is
// one committed state of it, whatever other connections and processes write
// meanwhile (a copy of the file's bytes could take pages from two moments,
// or miss what a writer's journal still holds).

#include <string>

namespace tw::odbc {

// Whether the regular file at `path` starts with the SQLite 3 file header.
// The type is checked and the header read on one file, so a FIFO or device
// put at the path meanwhile is never opened. SQLite's locks are the
// process's record locks on the file, which go when the process closes any
// descriptor of it: the file is opened and closed on a thread with a
// descriptor table of its own, so the locks of this process's connections to
// that database stay.
bool isSqliteDatabase(const std::string& path);

// Copies the database `source` into `target`, an empty file the caller made
// and removes on failure. False with the reason in `error`, naming `source`
// and `shownTarget` (the name the caller's user knows the target by).
bool backupSqliteDatabase(
    const std::string& source, const std::string& target, const std::string& shownTarget, std::string& error);

} // namespace tw::odbc
