#pragma once
// The fixed table of the console's privileges: each row names one privilege
// number of an access profile, its group, and whether the profile dialog
// shows it among the advanced (system-level) privileges. The connect rows
// carry the agent type or UNIX subtype as their name suffix; a row's display
// name is its name followed by its suffix. Numbers no row names (6, 13, 17,
// 27-29, 47-49, 53) have no meaning of their own.

#include <span>

namespace tw::access {

struct RightsRow {
    bool systemLevel;
    int number;
    const char* group;
    const char* name;
    const char* suffix;
};

// The rows in table order.
std::span<const RightsRow> RightsTable();

} // namespace tw::access
