#pragma once
// Writing a data source into the user or system odbc.ini through the
// installer's profile functions (the SQLite driver has no set-up routine on
// Linux). Any thread, but the installer's configuration mode is process-wide
// state of unixODBC, so two writes must not overlap.

#include "base/Result.h"
#include "platform/odbc/DataSourceListing.h"

#include <string>
#include <utility>
#include <vector>

namespace tw::odbc {

// Writes data source `name` on `driver` (its odbcinst.ini name) with the
// (key, value) `attributes`, in order, into the file of `scope` (User or
// System). A name or value holding a line break is refused unwritten, with
// the message "values must not hold line breaks", and one that begins or
// ends with a blank or tab (which the installer would drop) with "values
// must not begin or end with blanks"; an installer failure
// carries the installer's messages (at most eight), one per line; values the
// installer took but the file does not hold afterwards (a write that failed)
// give "the data source could not be stored in odbc.ini". A data source not
// stored leaves the file as it was (a copy beside it is made first, and the
// write refused with "odbc.ini cannot be kept as it was: ..." when it cannot
// be); "odbc.ini could not be put back as it was" is added when the copy
// could not be renamed back.
Status writeDataSource(DataSourceScope scope, const std::string& name, const std::string& driver,
    const std::vector<std::pair<std::string, std::string>>& attributes);

} // namespace tw::odbc
