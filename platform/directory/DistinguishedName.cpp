/*
 * Escapes values for use in a DN and takes DNs apart with libldap's own parser. RdnCount and
 * FirstRdn each parse afresh into a ParsedDn, which keeps the library's structure until they
 * return. EscapeDnValue works on the bytes alone, and the calls share no state.
 */
#include "platform/directory/DistinguishedName.h"

#include <ldap.h>

namespace tw::directory {

namespace distinguished_name {

// The parsed form of a DN, freed with it.
class ParsedDn {
public:
    explicit ParsedDn(std::string_view dn)
    {
        const std::string text(dn);
        // libldap takes a C string and would read a DN only up to a NUL inside it, as a different,
        // shorter name; such a DN stays invalid.
        if (text.find('\0') == std::string::npos)
            m_valid = ldap_str2dn(text.c_str(), &m_dn, LDAP_DN_FORMAT_LDAPV3) == LDAP_SUCCESS;
    }
    ~ParsedDn() { ldap_dnfree(m_dn); }
    ParsedDn(const ParsedDn&) = delete;
    ParsedDn& operator=(const ParsedDn&) = delete;

    bool valid() const { return m_valid; }
    LDAPDN dn() const { return m_dn; }

private:
    LDAPDN m_dn = nullptr;
    bool m_valid = false;
};

} // namespace distinguished_name

std::string EscapeDnValue(std::string_view value)
{
    std::string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const bool edge = (i == 0 && (c == ' ' || c == '#')) || (i + 1 == value.size() && c == ' ');
        if (c == '\0') {
            escaped += "\\00";
            continue;
        }
        if (edge || c == ',' || c == '+' || c == '"' || c == '\\' || c == '<' || c == '>' || c == ';' || c == '=')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::optional<std::size_t> RdnCount(std::string_view dn)
{
    const distinguished_name::ParsedDn parsed(dn);
    if (!parsed.valid())
        return std::nullopt;
    std::size_t count = 0;
    // An empty DN parses to a null LDAPDN and so counts 0, unlike an unreadable one, which gives
    // nothing.
    for (LDAPDN rdns = parsed.dn(); rdns != nullptr && rdns[count] != nullptr;)
        ++count;
    return count;
}

std::optional<std::string> FirstRdn(std::string_view dn)
{
    const distinguished_name::ParsedDn parsed(dn);
    if (!parsed.valid() || parsed.dn() == nullptr || parsed.dn()[0] == nullptr)
        return std::nullopt;
    char* text = nullptr;
    // Pretty: characters beyond ASCII as they are, not as hex escapes of
    // their UTF-8 bytes ("cn=Jürgen", not "cn=J\C3\BCrgen").
    if (ldap_rdn2str(parsed.dn()[0], &text, LDAP_DN_FORMAT_LDAPV3 | LDAP_DN_PRETTY) != LDAP_SUCCESS || text == nullptr)
        return std::nullopt;
    std::string rdn(text);
    ldap_memfree(text);
    return rdn;
}

} // namespace tw::directory
