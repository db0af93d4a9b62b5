#pragma once
// The variable lines that head the console's own Perl scripts (the start
// parameters' scripts, a display's pre- and post-processing): each value
// between double quotes in its Perl-escaped form, the names padded so that
// the "=" of every line stands in one column.

#include <QString>
#include <QStringList>

namespace tw::scripts {

class CScriptContext;

// "my $<name> = "<value>";" with the name padded with blanks to 20
// characters.
QString PerlHeaderVariable(const QString& name, const QString& value);

// The "KOR User." variables, in order: $AUTH_SVR_ADDRESS, $AUTH_SVR_PORT,
// $DISPLAY_TITLE, with `release` $KOR_RELEASE ("2.<build>"),
// $KOR_CLIENT_BUILD ("2.3 <build>"), $USER_NT_USERNAME and
// $USER_NT_COMPUTER (the console process's user and computer),
// $USER_QUENRA_USERNAME (the logged-on user).
QStringList KorUserVariables(const CScriptContext& context, const QString& displayTitle, bool release);

} // namespace tw::scripts
