/*
 * Appends the block in the order Perl needs: variables, then the call that uses them, then the END
 * block. `lines` keeps what it already holds. The two flags are independent: one decides whether
 * address and port are declared here, the other which spelling the call uses, so whatever pair the
 * call names must be declared by this block or by the script's header.
 */
#include "console/scripts/AuthSvrPerlPreamble.h"

#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptValue.h"

namespace tw::scripts {

void AddAuthSvrPerlPreamble(
    const CScriptContext& context, QStringList& lines, bool withAddress, bool lowerCaseVariables)
{
    // Written as "1" or "0". Perl takes the string "0" as false, so the quoted value still works
    // in the conditions below.
    lines << QStringLiteral("#") << QStringLiteral("#")
          << QStringLiteral("#   Initialise Authorization Server communications if required.") << QStringLiteral("#")
          << QStringLiteral("my $USE_AUTH_SVR_PROXY   = \"%1\";").arg(context.GetUseAuthSvrProxy() ? 1 : 0);
    if (withAddress) {
        CScriptValue address(context.GetAuthSvrAddress());
        CScriptValue port(context.GetAuthSvrPort());
        lines << QStringLiteral("my $AUTH_SVR_ADDRESS     = \"%1\";").arg(address.GetPerlEscaped())
              << QStringLiteral("my $AUTH_SVR_PORT        = \"%1\";").arg(port.GetPerlEscaped());
    }
    lines << QStringLiteral("#") << QStringLiteral("if ($USE_AUTH_SVR_PROXY)") << QStringLiteral("{")
          << QStringLiteral("    if (defined &Quenra::KORAuthSvrAddrPort)") << QStringLiteral("    {");
    lines << (lowerCaseVariables
            ? QStringLiteral("        Quenra::KORAuthSvrAddrPort($Auth_Svr_Address, $Auth_Svr_Port);")
            : QStringLiteral("        Quenra::KORAuthSvrAddrPort($AUTH_SVR_ADDRESS, $AUTH_SVR_PORT);"));
    // Clearing the flag here also stops the END block, which tests it, from disconnecting when no
    // address was passed on.
    lines << QStringLiteral("    }") << QStringLiteral("    else") << QStringLiteral("    {")
          << QStringLiteral("        $USE_AUTH_SVR_PROXY = 0;") << QStringLiteral("    }") << QStringLiteral("}");
    lines << QStringLiteral("#") << QStringLiteral("END") << QStringLiteral("{")
          << QStringLiteral("    if (defined &Quenra::KORAuthSvrDisconnect && $USE_AUTH_SVR_PROXY)")
          << QStringLiteral("    {") << QStringLiteral("        Quenra::KORAuthSvrDisconnect();")
          << QStringLiteral("    }") << QStringLiteral("}") << QStringLiteral("#");
}

} // namespace tw::scripts
