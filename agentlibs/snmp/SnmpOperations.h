#pragma once
// The operations of QUENRA_SNMP in C++: reads and table walks, the walk of
// all objects by selection, SET, and the request settings. Texts in the
// lists are final except that empty entries are still empty (the C layer
// writes them as " ").
//
// Not thread-safe: the settings are the library's, and callers serialise
// their calls.

#include <optional>
#include <string>
#include <vector>

#include "agentlibs/snmp/SnmpSession.h"

namespace tw::agentlibs::snmp {

// The settings in force for sessions opened from now on.
RequestSettings& Settings();
// Stores the time-out (1,000 to 10,000 ms) and retries (1 to 5), clamped;
// returns the time-out in force.
long Configure(long timeoutMs, long retries);

struct ReadLists {
    std::vector<std::string> data;
    std::vector<std::string> raw;
    std::vector<std::string> oids;
    std::vector<std::string> errors;
};

// Mode 0 reads each object once (GET, one by one after an unknown object);
// any other mode walks the objects as table columns; 999 puts the returned
// identifiers into `raw`. 0 when no session opened, else 1; `lists` is set
// only when the operation reached its end.
int GetData(const std::string& agent, const std::string& community, const std::vector<std::string>& objects, int mode,
    std::optional<ReadLists>& lists, std::string& error);

struct MibLists {
    std::vector<std::string> oids;
    std::vector<std::string> names;
    std::vector<std::string> data;
    std::vector<std::string> raw;
};

// Walks the agent from identifier 0 and keeps the objects `selection`
// selects; 1 when the walk ended at the agent's last object ("OK" in
// `error`), else 0. `lists` is set whenever the walk ran.
int AllMibs(const std::string& agent, const std::string& community, const std::string& selection,
    std::optional<MibLists>& lists, std::string& error);

// Sets one object; 1 on success, 0 with the text in `error`.
int SetData(const std::string& agent, const std::string& community, const std::string& object, const std::string& value,
    const std::string& typeName, std::string& error);

} // namespace tw::agentlibs::snmp
