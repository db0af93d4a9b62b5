/*
 * Picks a welcome page from the start conditions and searches a page's HTML for the check box.
 */
#include "console/html/WelcomePages.h"

#include <QRegularExpression>

namespace tw::html {

WelcomePage ChooseWelcomePage(bool simpleUi, const QString& userName, quint32 previousBuild)
{
    if (simpleUi && userName.compare(QLatin1String("Tarnwell"), Qt::CaseInsensitive) == 0)
        return kSimpleWelcomePage;
    if (previousBuild != 0 && previousBuild < 4097)
        return kUpgradeWelcomePage;
    return kWelcomePage;
}

bool DeclaresShowAgain(const QString& html)
{
    // The closing character class makes the id end there, so "chkShowAgain2" does not match.
    static const QRegularExpression element(QStringLiteral("<[a-z]+\\s[^>]*\\bid\\s*=\\s*[\"']?chkShowAgain[\"'\\s/>]"),
        QRegularExpression::CaseInsensitiveOption);
    return element.match(html).hasMatch();
}

} // namespace tw::html
