#pragma once
// The Enhanced Security options of the command line, run without the
// service. They write to the key store of this machine and to the
// installation-key files next to the program; output goes to the standard
// output, answers come from the standard input.
//
//   -SKn <key>     set maintenance key n and make a new internal key n (30
//                  random characters, codes 32-127); n outside 0-9: nothing
//   -SRn, -SRA     delete maintenance and internal key n, or of every slot
//   -SD <name|0>   set the security domain (a new random id for a new name;
//                  0 returns to the default domain); asks before changing
//                  an enabled domain
//   -SIn <key>     generate an installation key (interactive), authorised by
//                  maintenance key n (compared without regard to case)
//   -SSn <key>     generate a single-use key for consoles and agents
//   -SLn <key>     list the installation keys of slot n
//   -SW <key>      withdraw an installation key (its shown text)
//   -SC <value>    clone the Enhanced Security keys of another server:
//                  "auth-svr:key" or "auth-svr:port:key"
// n is read from the text after the three letters as the C library reads a
// decimal number (0 when none). Random bytes come from the system's
// cryptographic generator only.

#include <string>

#include "authserver/KeyMaintenance.h"

namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::authserver {

// `option` is the option as typed (e.g. "-sk3"), `value` its value.
MaintenanceResult RunEnhancedSecurityMaintenance(
    const security::CSecurityKeyStore& store, const std::string& option, const std::string& value);

} // namespace tw::authserver
