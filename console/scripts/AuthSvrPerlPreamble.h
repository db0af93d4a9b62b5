#pragma once
// The Perl block that lets a script reach the authorization server through
// the console's settings: $USE_AUTH_SVR_PROXY from the server's proxy flag,
// optionally $AUTH_SVR_ADDRESS and $AUTH_SVR_PORT (Perl-escaped), the call
// of Quenra::KORAuthSvrAddrPort when the module has it, and an END block
// that disconnects. Scripts whose header already defines the address and
// port pass withAddress false; the custom menu option scripts, whose header
// defines $Auth_Svr_Address and $Auth_Svr_Port, pass lowerCaseVariables.

#include <QStringList>

namespace tw::scripts {

class CScriptContext;

// Appends the block to `lines`.
void AddAuthSvrPerlPreamble(
    const CScriptContext& context, QStringList& lines, bool withAddress, bool lowerCaseVariables);

} // namespace tw::scripts
