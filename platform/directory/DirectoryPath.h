#pragma once
// Directory paths as the directory interfaces of Windows spell them:
//   "LDAP://[host[:port]/]DN"  an object ("\/" in the DN stands for "/")
//   "LDAP://rootDSE"           the server's root entry
//   "GC:"                      the global catalogue: one child, the first
//                              naming context of the computer's directory
// Without a host a path names the computer's directory (ComputerDirectory.h).
// Pure and thread-safe.

#include <optional>
#include <string>
#include <string_view>

namespace tw::directory {

struct DirectoryPath {
    enum class Kind { Object, RootDse, GlobalCatalog };
    Kind kind = Kind::Object;
    std::string host; // "host" or "host:port"; empty for the computer's directory
    std::string dn; // of an object, "\/" read back as "/"
};

// The path that `text` spells; nothing when it is no directory path.
std::optional<DirectoryPath> ParsePath(std::string_view text);

// `dn` with every "/" written as "\/".
std::string EscapeSlashes(std::string_view dn);
// "LDAP://" + [host "/"] + EscapeSlashes(dn).
std::string ObjectPath(std::string_view host, std::string_view dn);

} // namespace tw::directory
