/*
 * Builds `my` declarations for the top of a Perl script. KorUserVariables sends each value through
 * PerlHeaderVariable, so all of them get the same escaping and layout.
 */
#include "console/scripts/PerlHeaderLines.h"

#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptValue.h"

namespace tw::scripts {

QString PerlHeaderVariable(const QString& name, const QString& value)
{
    // Negated below, the width pads on the right so that the equal signs line up: DISPLAY_TITLE,
    // 13 characters, gets 7 spaces. Longer names are not cut.
    constexpr int kNameWidth = 20;
    // The value is put in last, so a "%1" inside it stays plain text.
    return QStringLiteral("my $%1 = \"%2\";").arg(name, -kNameWidth).arg(PerlEscaped(value));
}

QStringList KorUserVariables(const CScriptContext& context, const QString& displayTitle, bool release)
{
    const ScriptHostFacts host = context.GetHostFacts();
    const QString build = QString::number(context.GetBuildNumber());
    QStringList lines { PerlHeaderVariable(QStringLiteral("AUTH_SVR_ADDRESS"), context.GetAuthSvrAddress()),
        PerlHeaderVariable(QStringLiteral("AUTH_SVR_PORT"), context.GetAuthSvrPort()),
        PerlHeaderVariable(QStringLiteral("DISPLAY_TITLE"), displayTitle) };
    // Build 1234 gives "2.1234" here and "2.3 1234" in KOR_CLIENT_BUILD.
    if (release)
        lines << PerlHeaderVariable(QStringLiteral("KOR_RELEASE"), QStringLiteral("2.") + build);
    lines << PerlHeaderVariable(QStringLiteral("KOR_CLIENT_BUILD"), QStringLiteral("2.3 ") + build)
          << PerlHeaderVariable(QStringLiteral("USER_NT_USERNAME"), host.userName)
          << PerlHeaderVariable(QStringLiteral("USER_NT_COMPUTER"), host.computerName)
          << PerlHeaderVariable(QStringLiteral("USER_QUENRA_USERNAME"), context.GetUserName());
    return lines;
}

} // namespace tw::scripts
