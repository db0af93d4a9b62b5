/*
 * Splits a directory path into its kind, host and DN, and builds the text of such a path from a
 * host and a DN. ParsePath takes the prefix off, cuts the host at the first unescaped slash and
 * only then reads the escaped slashes of the DN back. That order matters: once unescaped, a slash
 * of the DN looks like the one that ends a host. ObjectPath goes the other way and escapes the
 * DN's slashes for the same reason.
 */
#include "platform/directory/DirectoryPath.h"

#include "platform/codec/CharClass.h"

namespace tw::directory {

namespace directory_path {

constexpr std::string_view kLdapPrefix = "LDAP://";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// "\/" read back as "/"; every other escape stays for the DN parser.
std::string unescapeSlashes(std::string_view dn)
{
    std::string plain;
    for (std::size_t i = 0; i < dn.size(); ++i) {
        if (dn[i] == '\\' && i + 1 < dn.size() && dn[i + 1] == '/') {
            plain += '/';
            ++i;
        } else {
            plain += dn[i];
            // The escaped character is copied along with its backslash, so the second of two
            // backslashes does not escape a slash that follows them.
            if (dn[i] == '\\' && i + 1 < dn.size())
                plain += dn[++i];
        }
    }
    return plain;
}

// The position of the first "/" that no backslash escapes; npos when none.
std::size_t hostEnd(std::string_view rest)
{
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\\')
            ++i;
        else if (rest[i] == '/')
            return i;
    }
    return std::string_view::npos;
}

} // namespace directory_path

std::optional<DirectoryPath> ParsePath(std::string_view text)
{
    using namespace directory_path;
    if (startsWithIgnoringCase(text, "GC:") && (text.size() == 3 || text.substr(3) == "//"))
        return DirectoryPath { DirectoryPath::Kind::GlobalCatalog, {}, {} };
    if (!startsWithIgnoringCase(text, kLdapPrefix))
        return std::nullopt;
    std::string_view rest = text.substr(kLdapPrefix.size());
    DirectoryPath path;
    const std::size_t slash = hostEnd(rest);
    // A host holds no "=": "LDAP://cn=a/b" has no host, "LDAP://dc1/cn=a" has.
    if (slash != std::string_view::npos && rest.substr(0, slash).find('=') == std::string_view::npos) {
        path.host = std::string(rest.substr(0, slash));
        rest = rest.substr(slash + 1);
        if (path.host.empty())
            return std::nullopt;
    }
    if (startsWithIgnoringCase(rest, "rootDSE") && rest.size() == 7) {
        path.kind = DirectoryPath::Kind::RootDse;
        return path;
    }
    path.dn = unescapeSlashes(rest);
    return path;
}

std::string EscapeSlashes(std::string_view dn)
{
    std::string escaped;
    for (const char c : dn) {
        if (c == '/')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string ObjectPath(std::string_view host, std::string_view dn)
{
    std::string path(directory_path::kLdapPrefix);
    if (!host.empty())
        path.append(host).append("/");
    return path + EscapeSlashes(dn);
}

} // namespace tw::directory
