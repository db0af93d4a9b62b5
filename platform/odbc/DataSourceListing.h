#pragma once
// The data sources and drivers the driver manager knows of. Names and
// descriptions are read whole, whatever their length. Each call allocates an
// environment of its own; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::odbc {

// All: the user data sources, then the system ones.
enum class DataSourceScope { User, System, All };

struct DataSourceListing {
    std::vector<std::string> names; // in the driver manager's order
    std::vector<std::string> descriptions; // in step with the names
    // "Cannot allocate handle via ::SQLAllocHandle()", "::SQLSetEnvAttr() error %d",
    // or "::SQLDataSources() error %d" with the code that ended the listing
    // (100 after a complete one).
    std::string error;
    bool started = false; // the environment was ready and the listing ran
};

DataSourceListing listDataSources(DataSourceScope scope);

// The drivers of odbcinst.ini by name, in the file's order, however many.
std::vector<std::string> installedDrivers();

// The name of the first installed driver whose name holds `fragment` (ASCII
// letters without regard to case); nullopt when none does.
std::optional<std::string> findDriver(std::string_view fragment);

} // namespace tw::odbc
