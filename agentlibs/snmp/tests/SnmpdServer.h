#pragma once
// A private snmpd on a free UDP port of 127.0.0.1 for tests, started with
// its own configuration in a temporary folder (no system configuration, no
// MIB files, no SMUX listener) and stopped with the object.
//
// Communities: "public" reads, "private" reads and writes, both limited to
// one view: the system group (1.3.6.1.2.1.1), the ifIndex and ifDescr columns
// (1.3.6.1.2.1.2.2.1.1-2), snmpEnableAuthenTraps (1.3.6.1.2.1.11.30) and the
// UCD load table (1.3.6.1.4.1.2021.10.1: eight columns of three rows, the
// second laNames "Load-1", "Load-5", "Load-15"), so a walk of everything is
// short and reaches the last object. "gauges" reads and writes only
// nlmConfigGlobalEntryLimit (1.3.6.1.2.1.92.1.1.1.0), a Gauge32 outside the
// others' view. "values" reads only 1.3.6.1.4.1.99999, objects .1 to .17 of
// fixed values of every type and edge that SNMP version 1 carries (see
// the pass program in SnmpdServer.cpp).

#include <cstdint>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

namespace tw::testsupport {

class SnmpdServer {
public:
    SnmpdServer();

    // Starts snmpd and waits until it answers; false when it does not.
    bool start();
    // "127.0.0.1:<port>"
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::uint16_t port() const { return m_port; }

private:
    TempFolder m_folder;
    std::uint16_t m_port = 0;
    ChildProcess m_process;
};

} // namespace tw::testsupport
