#pragma once
// The module's SNMP functions over QUENRA_SNMP (bound once by SnmpLibrary).
// Each returns the export's result (0 when the library cannot be bound),
// the error buffer's text and the lists that came back, read up to their
// first empty entry; the lists are handed back to the library before the
// call returns. The caller appends them to the script's arrays.

#include <string>
#include <vector>

#include "agentmodule/src/core/OutputSink.h"

namespace tw::quenra::loader {
class SnmpLibrary;
}

namespace tw::quenra::helperlibs {

struct SnmpOutcome {
    int result = 0;
    std::string error;
    std::vector<std::string> data;
    std::vector<std::string> raw;
    std::vector<std::string> oids;
    std::vector<std::string> errors;
    std::vector<std::string> names;
};

enum class SnmpRead {
    GetData, // table mode 1 or 0 from the table number's low 16 bits
    GetDataEx, // table mode the low 16 bits themselves
    GetDataAndOIDs, // the same, with the identifiers
};

// Reads `mibs` from `ip`. `table` is the script's decimal text. When the
// values list came back and the number's high 16 bits are zero, the line
// "# @{{SNMP_AGENT <ip>" goes to `output` first.
SnmpOutcome SnmpGetData(loader::SnmpLibrary& library, SnmpRead kind, const std::string& ip,
    const std::string& community, const std::string& table, const std::vector<std::string>& mibs, OutputSink& output);
// Walks the objects `flags` selects: oids, names, data and raw.
SnmpOutcome SnmpAllMibs(
    loader::SnmpLibrary& library, const std::string& ip, const std::string& community, const std::string& flags);
SnmpOutcome SnmpSetData(loader::SnmpLibrary& library, const std::string& ip, const std::string& community,
    const std::string& oid, const std::string& value, const std::string& type);
// 1 after handing the decimal texts to the library, read by
// text::DecimalNumber (held at the 32-bit limit); 0 when it cannot be bound.
int SnmpConfigure(loader::SnmpLibrary& library, const std::string& timeout, const std::string& retries);

} // namespace tw::quenra::helperlibs
