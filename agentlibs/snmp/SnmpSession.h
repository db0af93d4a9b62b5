#pragma once
// One SNMPv1 session of net-snmp to one agent, opened for one operation and
// closed with the object. Each request is sent and answered synchronously
// (snmp_sess_synch_response), with the time-out and retries of the
// settings in force when the session opened.
//
// Not thread-safe: the library's callers serialise their calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agentlibs/snmp/SnmpText.h"

namespace tw::agentlibs::snmp {

struct RequestSettings {
    long timeoutMs = 5000;
    int retries = 3;
};

struct Binding {
    OidNumbers oid;
    SnmpValue value; // type 5 (NULL) in GET and GET-NEXT requests
};

enum class PduType { Get, GetNext, Set };

struct Answer {
    bool sent = false; // an answer came back
    int status = 0; // the answer's error status; 0 when none came back
    std::uint32_t code = 0; // without an answer: the Windows code of the failure (40: time-out)
    std::vector<Binding> bindings; // the answer's bindings
};

class SnmpSession {
public:
    // Opens a session to `agent` ("host" or "host:port", UDP) with
    // `community`; null with the "SnmpMgrOpen(): ..." text in `error`.
    static std::unique_ptr<SnmpSession> Open(
        const std::string& agent, const std::string& community, const RequestSettings& settings, std::string& error);
    ~SnmpSession();
    SnmpSession(const SnmpSession&) = delete;
    SnmpSession& operator=(const SnmpSession&) = delete;

    Answer Request(PduType type, const std::vector<Binding>& bindings);

    // The identifier as net-snmp prints it with its loaded MIBs; nothing
    // when it cannot.
    static std::optional<std::string> Name(const OidNumbers& oid);

private:
    explicit SnmpSession(void* handle)
        : m_handle(handle)
    {
    }

    void* m_handle;
};

} // namespace tw::agentlibs::snmp
