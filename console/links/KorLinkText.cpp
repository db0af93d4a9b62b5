/*
 * Turns the raw text of a link into a command and its arguments. Decoding comes first, so an
 * escaped "%3F" also counts as the "?" that cuts.
 */
#include "console/links/KorLinkText.h"

namespace tw::html {

namespace {

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString DecodeKorText(const QString& text)
{
    QString decoded = text;
    qsizetype at = decoded.indexOf(u'%');
    // An escape needs two characters after "%", so the "%4" ending "a%4" stays as it is.
    while (at >= 0 && at + 2 < decoded.size()) {
        const int high = HexValue(decoded.at(at + 1));
        const int low = HexValue(decoded.at(at + 2));
        if (high < 0 || low < 0) {
            // Steps over this "%" alone: "%%41" becomes "%A".
            at = decoded.indexOf(u'%', at + 1);
            continue;
        }
        // Each escape yields one UTF-16 unit from 0 to 255; neighbours are not joined as UTF-8.
        decoded.replace(at, 3, QChar(char16_t(high * 16 + low)));
        at = decoded.indexOf(u'%', at);
    }
    return decoded;
}

KorCommandText SplitKorCommand(const QString& decoded)
{
    // Later question marks belong to the arguments: "display?a?b" gives "a?b".
    const qsizetype question = decoded.indexOf(u'?');
    if (question < 0)
        return { decoded, QString() };
    return { decoded.left(question), decoded.mid(question + 1) };
}

} // namespace tw::html
