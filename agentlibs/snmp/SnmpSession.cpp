#include "agentlibs/snmp/SnmpSession.h"

#include <cerrno>
#include <cstring>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include "agentlibs/snmp/SnmpText.h"
#include "common/net/SocketError.h"

namespace tw::agentlibs::snmp {

namespace {

constexpr int kHostNotFound = 11001; // WSAHOST_NOT_FOUND

// Once per process: no persistent files are read or written (the agent's
// scripts run under accounts whose home folders are not the library's), and
// the MIBs net-snmp is configured with are loaded for the names.
void startLibrary()
{
    static const bool started = [] {
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        init_snmp("QUENRA_SNMP");
        return true;
    }();
    (void)started;
}

std::vector<oid> toOid(const OidNumbers& numbers)
{
    return std::vector<oid>(numbers.begin(), numbers.end());
}

// The Windows code of a failed request or open: the socket error of errno,
// the host-name error for an address net-snmp cannot resolve.
std::uint32_t failureCode(int systemError, int snmpError)
{
    if (snmpError == SNMPERR_TIMEOUT)
        return kTimeoutCode;
    if (snmpError == SNMPERR_BAD_ADDRESS || snmpError == SNMPERR_BAD_PARSE)
        return kHostNotFound;
    return static_cast<std::uint32_t>(net::wsaErrorFromErrno(systemError != 0 ? systemError : EIO));
}

// net-snmp decodes the float, double and 64-bit numbers an agent wraps in an
// Opaque and hands them on under types of its own, which are no SNMP types:
// the Opaque's bytes are built again from the decoded number, as the agent
// encodes them. Nothing for any other type, or when it cannot be built.
std::optional<std::string> wrappedOpaque(const netsnmp_variable_list& variable)
{
    u_char element[32];
    std::size_t left = sizeof element;
    const u_char* end = nullptr;
    switch (variable.type) {
    case ASN_OPAQUE_FLOAT:
        end = asn_build_float(element, &left, variable.type, variable.val.floatVal, sizeof(float));
        break;
    case ASN_OPAQUE_DOUBLE:
        end = asn_build_double(element, &left, variable.type, variable.val.doubleVal, sizeof(double));
        break;
    case ASN_OPAQUE_COUNTER64:
    case ASN_OPAQUE_U64:
        end = asn_build_unsigned_int64(element, &left, variable.type, variable.val.counter64, sizeof(counter64));
        break;
    case ASN_OPAQUE_I64:
        end = asn_build_signed_int64(element, &left, variable.type, variable.val.counter64, sizeof(counter64));
        break;
    default:
        return std::nullopt;
    }
    // The element is the Opaque's tag, a one-byte length and the bytes.
    const std::size_t built = sizeof element - left;
    if (end == nullptr || built < 2 || element[0] != ASN_OPAQUE || element[1] != built - 2)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(element) + 2, built - 2);
}

SnmpValue valueOf(const netsnmp_variable_list& variable)
{
    SnmpValue value;
    value.type = variable.type;
    if (auto opaque = wrappedOpaque(variable)) {
        value.type = ASN_OPAQUE;
        value.bytes = std::move(*opaque);
        return value;
    }
    switch (variable.type) {
    case ASN_INTEGER:
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER:
        value.integer = variable.val.integer ? *variable.val.integer : 0;
        break;
    case ASN_COUNTER64:
        if (variable.val.counter64)
            value.counter64 = (static_cast<std::uint64_t>(variable.val.counter64->high) << 32)
                | (variable.val.counter64->low & 0xFFFFFFFFu);
        break;
    case ASN_OBJECT_ID:
        for (std::size_t i = 0; variable.val.objid && i < variable.val_len / sizeof(oid); ++i)
            value.oid.push_back(static_cast<std::uint32_t>(variable.val.objid[i]));
        break;
    default:
        if (variable.val.string && variable.type != ASN_NULL)
            value.bytes.assign(reinterpret_cast<const char*>(variable.val.string), variable.val_len);
        break;
    }
    return value;
}

// noSuchObject, noSuchInstance and endOfMibView: no value, but the reason there is none.
bool isException(u_char type)
{
    return type == SNMP_NOSUCHOBJECT || type == SNMP_NOSUCHINSTANCE || type == SNMP_ENDOFMIBVIEW;
}

void addBinding(netsnmp_pdu* pdu, const Binding& binding)
{
    const std::vector<oid> name = toOid(binding.oid);
    if (binding.value.type == ASN_OCTET_STR) {
        snmp_pdu_add_variable(
            pdu, name.data(), name.size(), ASN_OCTET_STR, binding.value.bytes.data(), binding.value.bytes.size());
    } else if (binding.value.type == ASN_NULL) {
        snmp_add_null_var(pdu, name.data(), name.size());
    } else {
        const long number = static_cast<long>(binding.value.integer);
        snmp_pdu_add_variable(pdu, name.data(), name.size(), binding.value.type, &number, sizeof number);
    }
}

} // namespace

std::unique_ptr<SnmpSession> SnmpSession::Open(
    const std::string& agent, const std::string& community, const RequestSettings& settings, std::string& error)
{
    startLibrary();
    netsnmp_session setup;
    snmp_sess_init(&setup);
    setup.version = SNMP_VERSION_1;
    std::string peer = agent;
    std::string name = community;
    setup.peername = peer.data();
    setup.community = reinterpret_cast<u_char*>(name.data());
    setup.community_len = name.size();
    setup.timeout = settings.timeoutMs * 1000;
    setup.retries = settings.retries;
    errno = 0;
    void* handle = snmp_sess_open(&setup);
    if (handle == nullptr) {
        error = FormatSnmpError("SnmpMgrOpen()", 0, failureCode(setup.s_errno, setup.s_snmp_errno));
        return nullptr;
    }
    return std::unique_ptr<SnmpSession>(new SnmpSession(handle));
}

SnmpSession::~SnmpSession()
{
    snmp_sess_close(m_handle);
}

Answer SnmpSession::Request(PduType type, const std::vector<Binding>& bindings)
{
    const int command = type == PduType::Get ? SNMP_MSG_GET
        : type == PduType::GetNext           ? SNMP_MSG_GETNEXT
                                             : SNMP_MSG_SET;
    netsnmp_pdu* pdu = snmp_pdu_create(command);
    for (const Binding& binding : bindings)
        addBinding(pdu, binding);
    netsnmp_pdu* response = nullptr;
    Answer answer;
    // The request PDU belongs to the library from here on.
    const int sent = snmp_sess_synch_response(m_handle, pdu, &response);
    if (sent != STAT_SUCCESS || response == nullptr) {
        int systemError = 0;
        int snmpError = 0;
        char* text = nullptr;
        snmp_sess_error(m_handle, &systemError, &snmpError, &text);
        SNMP_FREE(text);
        answer.code = failureCode(systemError, sent == STAT_TIMEOUT ? SNMPERR_TIMEOUT : snmpError);
        if (response != nullptr)
            snmp_free_pdu(response);
        return answer;
    }
    answer.sent = true;
    answer.status = static_cast<int>(response->errstat);
    for (const netsnmp_variable_list* variable = response->variables; variable; variable = variable->next_variable) {
        Binding binding;
        for (std::size_t i = 0; i < variable->name_length; ++i)
            binding.oid.push_back(static_cast<std::uint32_t>(variable->name[i]));
        binding.value = valueOf(*variable);
        answer.bindings.push_back(std::move(binding));
        // A version 1 answer carries no exceptions: an agent that sends one
        // all the same has no such object, which version 1 says as noSuchName.
        if (answer.status == SNMP_ERR_NOERROR && isException(variable->type))
            answer.status = SNMP_ERR_NOSUCHNAME;
    }
    snmp_free_pdu(response);
    return answer;
}

std::optional<std::string> SnmpSession::Name(const OidNumbers& numbers)
{
    startLibrary();
    const std::vector<oid> name = toOid(numbers);
    char text[4096];
    if (snprint_objid(text, sizeof text, name.data(), name.size()) < 0)
        return std::nullopt;
    return std::string(text);
}

} // namespace tw::agentlibs::snmp
