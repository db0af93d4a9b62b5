#include "platform/directory/DirectoryConnection.h"

#include <algorithm>
#include <deque>
#include <ldap.h>
#include <ldap_schema.h>
#include <string_view>
#include <sys/socket.h>

#include "platform/codec/CharClass.h"
#include "platform/directory/TlsHandshakeLimit.h"
#include "platform/posix/PipeSignalBlock.h"

namespace tw::directory {

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // Attribute names are ASCII (RFC 4512): their letters fold by ASCII
    // rules, alike in every locale.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return text::ToLowerAscii(x) < text::ToLowerAscii(y); });
}

namespace directory_connection {

// What libldap reports as its URI when no configuration names one.
constexpr std::string_view kBuiltinDefaultUri = "ldap://localhost:389/??base";
constexpr int kNetworkTimeoutSeconds = 10;
// How long one request waits for its answer (a whole page of a paged
// search): a server that takes the connection and then says nothing would
// otherwise hold the caller for ever.
constexpr int kAnswerTimeoutSeconds = 30;

// "ldaps://" for the ports of LDAP over TLS, "ldap://" otherwise.
std::string uriOfHost(const std::string& host)
{
    const std::size_t colon = host.rfind(':');
    const std::string port = colon == std::string::npos ? std::string() : host.substr(colon + 1);
    return (port == "636" || port == "3269" ? "ldaps://" : "ldap://") + host;
}

bool isLocalSocket(LDAP* handle)
{
    int descriptor = -1;
    if (ldap_get_option(handle, LDAP_OPT_DESC, &descriptor) != LDAP_OPT_SUCCESS || descriptor < 0)
        return false;
    sockaddr_storage address {};
    socklen_t length = sizeof(address);
    return ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0
        && address.ss_family == AF_UNIX;
}

// The connect callbacks that start and stop the handshake limit of a new
// connection (lc_arg is the limit).
int watchHandshakes(LDAP*, Sockbuf* socket, LDAPURLDesc*, sockaddr*, ldap_conncb* callbacks)
{
    ber_socket_t descriptor = -1;
    if (ber_sockbuf_ctrl(socket, LBER_SB_OPT_GET_FD, &descriptor) == 1 && descriptor >= 0)
        static_cast<TlsHandshakeLimit*>(callbacks->lc_arg)->Watch(descriptor);
    return LDAP_SUCCESS;
}

// Before libldap closes the socket.
void stopWatching(LDAP*, Sockbuf*, ldap_conncb* callbacks)
{
    static_cast<TlsHandshakeLimit*>(callbacks->lc_arg)->Stop();
}

// SASL EXTERNAL asks nothing of the caller.
int noInteraction(LDAP*, unsigned, void*, void*)
{
    return LDAP_SUCCESS;
}

berval borrowed(const std::string& text)
{
    return { static_cast<ber_len_t>(text.size()), const_cast<char*>(text.data()) };
}

// The LDAPMod of one attribute, pointing into `values` (which outlive it).
struct Modification {
    std::vector<berval> values;
    std::vector<berval*> pointers;
    LDAPMod mod {};

    Modification(int operation, const std::string& name, const std::vector<std::string>& texts, bool withValues)
    {
        for (const std::string& text : texts)
            values.push_back(borrowed(text));
        for (berval& value : values)
            pointers.push_back(&value);
        pointers.push_back(nullptr);
        mod.mod_op = operation | LDAP_MOD_BVALUES;
        mod.mod_type = const_cast<char*>(name.c_str());
        mod.mod_bvalues = withValues ? pointers.data() : nullptr;
    }
    Modification(const Modification&) = delete;
    Modification& operator=(const Modification&) = delete;
};

int operationOf(ModifyAction action)
{
    return action == ModifyAction::Replace ? LDAP_MOD_REPLACE
        : action == ModifyAction::Add      ? LDAP_MOD_ADD
                                           : LDAP_MOD_DELETE;
}

DirectoryEntry entryOf(LDAP* handle, LDAPMessage* message)
{
    DirectoryEntry entry;
    if (char* dn = ldap_get_dn(handle, message)) {
        entry.dn = dn;
        ldap_memfree(dn);
    }
    BerElement* position = nullptr;
    for (char* name = ldap_first_attribute(handle, message, &position); name != nullptr;
         name = ldap_next_attribute(handle, message, position)) {
        DirectoryAttribute attribute { name, {} };
        if (berval** values = ldap_get_values_len(handle, message, name)) {
            for (berval** value = values; *value != nullptr; ++value)
                attribute.values.emplace_back((*value)->bv_val, (*value)->bv_len);
            ldap_value_free_len(values);
        }
        entry.attributes.push_back(std::move(attribute));
        ldap_memfree(name);
    }
    if (position != nullptr)
        ber_free(position, 0);
    return entry;
}

} // namespace directory_connection

std::optional<std::string> ComputerDirectoryUri()
{
    char* uri = nullptr;
    if (ldap_get_option(nullptr, LDAP_OPT_URI, &uri) != LDAP_OPT_SUCCESS || uri == nullptr)
        return std::nullopt;
    std::string text(uri);
    ldap_memfree(uri);
    if (text.empty() || text == directory_connection::kBuiltinDefaultUri)
        return std::nullopt;
    return text;
}

std::unique_ptr<DirectoryConnection> DirectoryConnection::Open(
    const std::string& host, const Logon* logon, DirectoryStatus& status)
{
    using namespace directory_connection;
    // libldap writes to its socket with write(): a server that closed the
    // connection would end the caller's process with SIGPIPE (a script's
    // perl need not ignore it). Every call that sends holds it blocked, so
    // the write fails and the call with it.
    const PipeSignalBlock pipe;
    // libldap gives the TLS handshake of an ldaps:// connect or of StartTLS
    // no time-out: it has this limit from the moment the socket connects.
    // Both are declared before the connection, whose end stops the limit.
    TlsHandshakeLimit handshakes { std::chrono::seconds(kAnswerTimeoutSeconds) };
    ldap_conncb handshakeCallbacks { &watchHandshakes, &stopWatching, &handshakes };
    std::optional<std::string> uri;
    if (host.empty()) {
        uri = ComputerDirectoryUri();
        if (!uri) {
            status = { Win32Result(1355), {}, {} }; // ERROR_NO_SUCH_DOMAIN
            return nullptr;
        }
    } else {
        uri = uriOfHost(host);
    }
    LDAP* handle = nullptr;
    if (const int result = ldap_initialize(&handle, uri->c_str()); result != LDAP_SUCCESS) {
        status = StatusOfLdapResult(result);
        if (result == LDAP_PARAM_ERROR)
            status.code = kBadPathname;
        return nullptr;
    }
    std::unique_ptr<DirectoryConnection> connection(new DirectoryConnection(handle, host));
    const int version = LDAP_VERSION3;
    ldap_set_option(handle, LDAP_OPT_PROTOCOL_VERSION, &version);
    ldap_set_option(handle, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    timeval timeout { kNetworkTimeoutSeconds, 0 };
    ldap_set_option(handle, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
    timeval answer { kAnswerTimeoutSeconds, 0 };
    ldap_set_option(handle, LDAP_OPT_TIMEOUT, &answer);
    ldap_set_option(handle, LDAP_OPT_CONNECT_CB, &handshakeCallbacks);
    if (const int result = ldap_connect(handle); result != LDAP_SUCCESS) {
        status = connection->statusOf(result);
        // libldap reports an ldaps:// handshake that failed as a server it
        // cannot reach; the socket that connected tells them apart.
        if (uri->starts_with("ldaps://") && handshakes.Watched())
            status = { status.code, {}, kTlsHandshakeFailedText };
        return nullptr;
    }
    // Without it the library takes a wait for an answer that a signal
    // interrupts (a host's interval timer, a profiler) for a server that went
    // down; with it the wait goes on for what is left of the answer time-out.
    // It is set once connected: the connect's own wait would start the whole
    // network time-out again at every signal.
    ldap_set_option(handle, LDAP_OPT_RESTART, LDAP_OPT_ON);
    const bool local = isLocalSocket(handle);
    connection->m_protected = local || ldap_tls_inplace(handle) != 0;
    if (logon != nullptr && !connection->m_protected) {
        if (const int result = ldap_start_tls_s(handle, nullptr, nullptr); result != LDAP_SUCCESS) {
            // A connect error comes after the server granted StartTLS: the
            // server does offer TLS, the handshake failed. A server that
            // went away or did not answer in time said nothing about TLS:
            // that is the reason. Only a refusal (the server's answer, or a
            // library without TLS) leaves the connection unprotected.
            if (result == LDAP_CONNECT_ERROR)
                status = { connection->statusOf(result).code, {}, kTlsHandshakeFailedText };
            else if (result == LDAP_SERVER_DOWN || result == LDAP_TIMEOUT)
                status = connection->statusOf(result);
            else
                status = { Win32Result(8237), {}, kNotProtectedText };
            return nullptr;
        }
        connection->m_protected = true;
    }
    // The handshakes are over; getting the callbacks takes them off.
    handshakes.Stop();
    ldap_get_option(handle, LDAP_OPT_CONNECT_CB, &handshakeCallbacks);
    if (logon != nullptr) {
        berval password = borrowed(logon->password);
        const int result
            = ldap_sasl_bind_s(handle, logon->user.c_str(), LDAP_SASL_SIMPLE, &password, nullptr, nullptr, nullptr);
        if (result != LDAP_SUCCESS) {
            status = connection->statusOf(result);
            return nullptr;
        }
    } else if (local) {
        const int result = ldap_sasl_interactive_bind_s(
            handle, nullptr, "EXTERNAL", nullptr, nullptr, LDAP_SASL_QUIET, noInteraction, nullptr);
        if (result != LDAP_SUCCESS) {
            status = connection->statusOf(result);
            return nullptr;
        }
    }
    status = {};
    return connection;
}

DirectoryConnection::DirectoryConnection(LDAP* handle, std::string host)
    : m_handle(handle)
    , m_host(std::move(host))
{
}

DirectoryConnection::~DirectoryConnection()
{
    // libldap writes the unbind also to a connection whose server has gone.
    const PipeSignalBlock pipe;
    ldap_unbind_ext_s(m_handle, nullptr, nullptr);
}

DirectoryStatus DirectoryConnection::statusOf(int result) const
{
    if (result == LDAP_SUCCESS)
        return {};
    std::string diagnostic;
    char* message = nullptr;
    if (ldap_get_option(m_handle, LDAP_OPT_DIAGNOSTIC_MESSAGE, &message) == LDAP_OPT_SUCCESS && message != nullptr) {
        diagnostic = message;
        ldap_memfree(message);
    }
    return StatusOfLdapResult(result, std::move(diagnostic));
}

DirectoryStatus DirectoryConnection::CheckObject(const std::string& dn)
{
    SearchRequest request;
    request.base = dn;
    request.scope = SearchScope::Base;
    request.attributes = std::vector<std::string> { "1.1" }; // no attributes
    return Search(request, [](DirectoryEntry&) {});
}

DirectoryStatus DirectoryConnection::Search(
    const SearchRequest& request, const std::function<void(DirectoryEntry&)>& onEntry)
{
    using namespace directory_connection;
    std::vector<char*> names;
    if (request.attributes) {
        for (const std::string& name : *request.attributes)
            names.push_back(const_cast<char*>(name.c_str()));
        names.push_back(nullptr);
    }
    const int scope = request.scope == SearchScope::Base ? LDAP_SCOPE_BASE
        : request.scope == SearchScope::OneLevel         ? LDAP_SCOPE_ONELEVEL
                                                         : LDAP_SCOPE_SUBTREE;
    berval cookie { 0, nullptr };
    int result = LDAP_SUCCESS;
    do {
        LDAPControl* page = nullptr;
        if (request.pageSize > 0) {
            result
                = ldap_create_page_control(m_handle, request.pageSize, cookie.bv_len > 0 ? &cookie : nullptr, 0, &page);
            if (result != LDAP_SUCCESS)
                break;
        }
        LDAPControl* controls[] = { page, nullptr };
        LDAPMessage* message = nullptr;
        {
            const PipeSignalBlock pipe; // the entries' handler runs without it
            result = ldap_search_ext_s(m_handle, request.base.c_str(), scope, request.filter.c_str(),
                request.attributes ? names.data() : nullptr, 0, page != nullptr ? controls : nullptr, nullptr, nullptr,
                request.sizeLimit, &message);
        }
        if (page != nullptr)
            ldap_control_free(page);
        const std::string sent(cookie.bv_val != nullptr ? cookie.bv_val : "", cookie.bv_len);
        ber_memfree(cookie.bv_val);
        cookie = { 0, nullptr };
        bool found = false;
        // A request the library refused before sending it has no message.
        for (LDAPMessage* each = message != nullptr ? ldap_first_entry(m_handle, message) : nullptr; each != nullptr;
             each = ldap_next_entry(m_handle, each)) {
            DirectoryEntry entry = entryOf(m_handle, each);
            onEntry(entry);
            found = true;
        }
        if (result == LDAP_SUCCESS && request.pageSize > 0 && message != nullptr) {
            LDAPControl** answered = nullptr;
            if (ldap_parse_result(m_handle, message, nullptr, nullptr, nullptr, nullptr, &answered, 0) == LDAP_SUCCESS
                && answered != nullptr) {
                if (LDAPControl* response = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, answered, nullptr)) {
                    ber_int_t estimate = 0;
                    ldap_parse_pageresponse_control(m_handle, response, &estimate, &cookie);
                }
                ldap_controls_free(answered);
            }
        }
        if (message != nullptr)
            ldap_msgfree(message);
        // A page without entries that hands back the cookie it was sent made
        // no progress: asking again would get the same page for ever.
        if (!found && !sent.empty() && std::string_view(cookie.bv_val, cookie.bv_len) == sent)
            result = LDAP_PROTOCOL_ERROR;
    } while (result == LDAP_SUCCESS && cookie.bv_len > 0);
    ber_memfree(cookie.bv_val);
    return statusOf(result);
}

DirectoryStatus DirectoryConnection::ReadRootDse(const std::string& attribute, std::vector<std::string>& values)
{
    SearchRequest request;
    request.scope = SearchScope::Base;
    request.attributes = std::vector<std::string> { attribute };
    values.clear();
    return Search(request, [&](DirectoryEntry& entry) {
        for (DirectoryAttribute& found : entry.attributes)
            if (text::EqualsNoCase(found.name, attribute))
                values = std::move(found.values);
    });
}

DirectoryStatus DirectoryConnection::DefaultNamingContext(std::string& dn)
{
    std::vector<std::string> values;
    DirectoryStatus status = ReadRootDse("defaultNamingContext", values);
    if (!status.failed() && values.empty())
        status = ReadRootDse("namingContexts", values);
    if (status.failed())
        return status;
    if (values.empty())
        return { kPropertyNotFound, {}, {} };
    dn = values.front();
    return {};
}

DirectoryStatus DirectoryConnection::Add(const std::string& dn, const std::vector<DirectoryAttribute>& attributes)
{
    std::vector<std::unique_ptr<directory_connection::Modification>> modifications;
    std::vector<LDAPMod*> mods;
    for (const DirectoryAttribute& attribute : attributes) {
        modifications.push_back(
            std::make_unique<directory_connection::Modification>(LDAP_MOD_ADD, attribute.name, attribute.values, true));
        mods.push_back(&modifications.back()->mod);
    }
    mods.push_back(nullptr);
    const PipeSignalBlock pipe;
    return statusOf(ldap_add_ext_s(m_handle, dn.c_str(), mods.data(), nullptr, nullptr));
}

DirectoryStatus DirectoryConnection::Delete(const std::string& dn)
{
    const PipeSignalBlock pipe;
    return statusOf(ldap_delete_ext_s(m_handle, dn.c_str(), nullptr, nullptr));
}

DirectoryStatus DirectoryConnection::Modify(
    const std::string& dn, ModifyAction action, const std::string& attribute, const std::vector<std::string>& values)
{
    directory_connection::Modification modification(
        directory_connection::operationOf(action), attribute, values, action != ModifyAction::Clear);
    LDAPMod* mods[] = { &modification.mod, nullptr };
    const PipeSignalBlock pipe;
    return statusOf(ldap_modify_ext_s(m_handle, dn.c_str(), mods, nullptr, nullptr));
}

DirectoryStatus DirectoryConnection::Modify(const std::string& dn, const std::vector<AttributeChange>& changes)
{
    std::deque<directory_connection::Modification> modifications;
    std::vector<LDAPMod*> mods;
    for (const AttributeChange& change : changes) {
        modifications.emplace_back(directory_connection::operationOf(change.action), change.attribute, change.values,
            change.action != ModifyAction::Clear);
        mods.push_back(&modifications.back().mod);
    }
    mods.push_back(nullptr);
    const PipeSignalBlock pipe;
    return statusOf(ldap_modify_ext_s(m_handle, dn.c_str(), mods.data(), nullptr, nullptr));
}

DirectoryStatus DirectoryConnection::Rename(
    const std::string& dn, const std::string& newRdn, const std::string& newParent)
{
    const PipeSignalBlock pipe;
    return statusOf(ldap_rename_s(m_handle, dn.c_str(), newRdn.c_str(), newParent.c_str(), 1, nullptr, nullptr));
}

DirectoryStatus DirectoryConnection::SetPassword(const std::string& dn, const std::string& password)
{
    if (!m_protected)
        return { Win32Result(8237), {}, kNotProtectedText };
    berval user = directory_connection::borrowed(dn);
    berval secret = directory_connection::borrowed(password);
    berval generated { 0, nullptr };
    const PipeSignalBlock pipe;
    const int result = ldap_passwd_s(m_handle, &user, nullptr, &secret, &generated, nullptr, nullptr);
    ber_memfree(generated.bv_val);
    return statusOf(result);
}

void DirectoryConnection::readSchema()
{
    m_syntaxes.emplace();
    std::vector<std::string> subentry;
    if (ReadRootDse("subschemaSubentry", subentry).failed() || subentry.empty())
        return;
    SearchRequest request;
    request.base = subentry.front();
    request.scope = SearchScope::Base;
    request.filter = "(objectClass=subschema)";
    request.attributes = std::vector<std::string> { "attributeTypes" };
    std::map<std::string, std::string, NoCaseLess> supertypes;
    Search(request, [&](DirectoryEntry& entry) {
        for (const DirectoryAttribute& attribute : entry.attributes)
            for (const std::string& value : attribute.values) {
                int code = 0;
                const char* at = nullptr;
                LDAPAttributeType* type = ldap_str2attributetype(value.c_str(), &code, &at, LDAP_SCHEMA_ALLOW_ALL);
                if (type == nullptr)
                    continue;
                for (char** name = type->at_names; name != nullptr && *name != nullptr; ++name) {
                    if (type->at_syntax_oid != nullptr)
                        (*m_syntaxes)[*name] = type->at_syntax_oid;
                    else if (type->at_sup_oid != nullptr)
                        supertypes[*name] = type->at_sup_oid;
                }
                ldap_attributetype_free(type);
            }
    });
    // A type without a syntax of its own takes its supertype's.
    for (const auto& [name, supertype] : supertypes) {
        std::string current = supertype;
        for (int depth = 0; depth < 16 && !m_syntaxes->contains(current) && supertypes.contains(current); ++depth)
            current = supertypes.at(current);
        if (const auto found = m_syntaxes->find(current); found != m_syntaxes->end())
            (*m_syntaxes)[name] = found->second;
    }
}

AdsType DirectoryConnection::TypeOf(const std::string& attribute)
{
    if (!m_syntaxes)
        readSchema();
    const std::string type = attribute.substr(0, attribute.find(';'));
    const auto found = m_syntaxes->find(type);
    return AdsTypeOf(type, found != m_syntaxes->end() ? found->second : std::string());
}

} // namespace tw::directory
