/*
 * Composes the navigation bar and the frame set of a book as lists of HTML lines and leaves
 * writing them to the caller. The frame set names its right frame "rpt_main", and the bar's links
 * target that name, so a click changes the contents while the bar stays in place. The name
 * therefore has to be the same in both builders. FileAddress percent-encodes a path for use as a
 * URL; escaping for the attribute is a second, separate step done by the builders.
 */
#include "console/html/HtmlBookPages.h"

#include "console/core/ExternalBrowsing.h"

#include <QUrl>

namespace tw::html {

QString FileAddress(const QString& path, const QString& fragment)
{
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url.toString(QUrl::FullyEncoded);
}

QStringList BookNavigatorLines(
    const QList<BookNavigationEntry>& entries, const QString& logoAddress, const QString& homeAddress)
{
    QStringList lines { QStringLiteral("<html>"), QString(), QStringLiteral("<head>"),
        QStringLiteral("<title>report navigation bar</title>"),
        QStringLiteral("<meta http-equiv=\"Content-Language\" content=\"en-us\">"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        QStringLiteral("<meta name=\"GENERATOR\" content=\"Quenra Korvane\">"), QString() };
    for (const char* item : { "<style type=\"text/css\">", "BODY", "{", "font-size: 8pt;",
             "font-family: Verdana, Arial, sans-serif", "}", "A:link", "{", "font-size: 8pt;",
             "font-family: Verdana, Arial, sans-serif;", "color: #ff0000", "}", "A:visited", "{", "font-size: 8pt;",
             "font-family: Verdana, Arial, sans-serif;", "color: #ff0000", "}", "td", "{ font-size: 8pt;",
             "font-family: Verdana, Arial, sans-serif;", "margin: .25em;", "vertical-align: top;", "}", "</style>" })
        lines << QLatin1String(item);
    lines << QString() << QStringLiteral("</head>") << QString()
          << QStringLiteral("<body text=\"#000000\" link=\"#0000ff\" vlink=\"#800080\" alink=\"#ff0000\">") << QString()
          << QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">") << QString();
    // The logo cell spans both columns of the table, the one for the numbers and the one for the
    // titles.
    lines << QStringLiteral("<tr>") << QStringLiteral("<td nowrap colspan=\"2\" valign=\"middle\" align=\"left\">");
    // The branding file's address is outside input: anything but a web page
    // would run or open from the book when the logo is clicked.
    const bool linked = IsWebPageWithHost(QUrl(homeAddress.trimmed()));
    // The same flag decides the opening and the closing tag, so the two stay paired around the
    // image.
    if (linked)
        lines << QStringLiteral("<a href=\"%1\" target=\"rpt_main\">").arg(homeAddress.toHtmlEscaped());
    lines << QStringLiteral("<img border=\"0\" src=\"%1\">").arg(logoAddress.toHtmlEscaped());
    if (linked)
        lines << QStringLiteral("</a>");
    lines << QStringLiteral("</td>") << QStringLiteral("</tr>") << QString();
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const BookNavigationEntry& entry = entries.at(k);
        // A number without a dot is a level-1 heading: "2  " is one, "2.1  " is not.
        const bool firstLevel = !entry.number.contains(QLatin1Char('.'));
        // The first entry gets no spacer, as it follows the logo row directly.
        if (k != 0 && firstLevel)
            lines << QStringLiteral("<tr><td>&nbsp;</td><td>&nbsp;</td></tr>");
        // Link and number go into a single arg call, which fills both markers in one pass. With
        // chained calls, an encoded link holding "%2C" would have its "%2" taken for the second
        // marker.
        lines
            << QStringLiteral("<tr>") << QStringLiteral("<td nowrap>")
            << QStringLiteral("<a href=\"%1\" target=\"rpt_main\">%2</a>").arg(entry.link.toHtmlEscaped(), entry.number)
            << QStringLiteral("</td>") << QStringLiteral("<td nowrap>")
            << (firstLevel ? QStringLiteral("&nbsp;&nbsp;<b>%1</b>") : QStringLiteral("&nbsp;&nbsp;%1"))
                   .arg(entry.title)
            << QStringLiteral("</td>") << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>") << QString() << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QStringList BookFrameSetLines(const QString& reseller, const QString& navigatorAddress, const QString& contentsAddress)
{
    // Frames fill the columns in the order they are written, so the navigator has to come first to
    // stand on the left. "30%,*" gives it 30 percent of the width and the contents page the
    // remaining 70. The noframes part shows only in a browser that does not display frames.
    return { QStringLiteral("<html>"), QString(), QStringLiteral("<head>"),
        QStringLiteral("<title>%1 Report</title>").arg(reseller.toHtmlEscaped()), QStringLiteral("</head>"), QString(),
        QStringLiteral("<frameset cols=\"30%,*\" framespacing=\"2\">"),
        QStringLiteral("<frame name=\"rpt_ltop\" src=\"%1\" scrolling=\"auto\" marginwidth=\"5\" marginheight=\"5\">")
            .arg(navigatorAddress.toHtmlEscaped()),
        QStringLiteral("<frame name=\"rpt_main\" scrolling=\"auto\" target=\"rpt_ltop\" src=\"%1\" marginwidth=\"5\" "
                       "marginheight=\"5\">")
            .arg(contentsAddress.toHtmlEscaped()),
        QStringLiteral("<noframes>"),
        QStringLiteral("<body background bgcolor=\"#ffffff\" text=\"#000000\" link=\"#0000ff\" vlink=\"#800080\" "
                       "alink=\"#ff0000\">"),
        QStringLiteral("<p>You need to upgrade or reconfigure your browser to view this report. It uses frames and "
                       "Java navigation applets!</p>"),
        QStringLiteral("</body>"), QStringLiteral("</noframes>"), QStringLiteral("</frameset>"), QString(),
        QStringLiteral("</html>") };
}

} // namespace tw::html
