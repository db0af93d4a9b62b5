/*
 * Produces the lines of a report's cover, either from a fixed table or from a library's own page.
 * The built-in cover carries the writer's title and date placeholders unfilled, so whoever uses
 * the lines has to replace them. It takes a finished logo address, while the library cover works
 * its own out from a folder.
 */
#include "console/html/HtmlCoverPage.h"

#include "console/connections/WireTexts.h"
#include "console/html/CHtmlWriter.h"
#include "console/html/HtmlBookPages.h"

#include "common/text/StringArrayEdit.h"

namespace tw::html {
namespace {

using namespace Qt::StringLiterals;

// The product owner's postal address on the built-in cover.
constexpr const char* kOwnerAddress[] = { "QUENRA Ltd", "1 Harbour Street", "Tarnwell TW1 4QX", "United Kingdom" };

} // namespace

QStringList BuiltInCoverLines(const QString& logoAddress)
{
    QStringList lines { u"<table border=\"0\" width=\"100%\" height=\"100%\" bgcolor=\"#FFFFFF\" class=\"cover\">"_s };
    // Appends straight to the outer list and wraps the pieces in one table row. Each piece becomes
    // a line of its own and need not be a whole cell.
    const auto row = [&lines](std::initializer_list<QString> cells) {
        lines << u"<tr>"_s;
        for (const QString& cell : cells)
            lines << cell;
        lines << u"</tr>"_s;
    };
    // The heights of the five rows add up to the full page: 10 + 25 + 30 + 25 + 10 = 100 percent.
    row({ u"<td colspan=\"3\" align=\"center\" height=\"10%\" bgcolor=\"#FFFFFF\" class=\"cover_top\">"_s, u"&nbsp;"_s,
        u"</td>"_s });
    row({ u"<td colspan=\"3\" align=\"center\" height=\"25%\" bgcolor=\"#FFFFFF\" class=\"cover_top\">"_s,
        u"<p><font face=\"Arial\" size=\"5\"><b>"_s, QLatin1String(CHtmlWriter::kReportTitle), u"</b></font></p>"_s,
        u"</td>"_s });
    // This row has three cells, which is why the cells of the other rows span three columns.
    row({ u"<td bgcolor=\"#FFFFFF\" class=\"cover\"></td>"_s,
        u"<td align=\"center\" height=\"30%\" bgcolor=\"#FFFFFF\" class=\"cover_middle\"><img border=\"0\" src=\""_s,
        logoAddress.toHtmlEscaped(), u"\" ></td>"_s, u"<td bgcolor=\"#FFFFFF\" class=\"cover\"></td>"_s });
    // The address lines are taken by index, so a fifth one added to the array would not show up
    // here.
    row({ u"<td colspan=\"3\" align=\"center\" height=\"25%\" bgcolor=\"#FFFFFF\" class=\"cover_bottom\">"
          u"<font face=\"Arial\">"_s
            + QLatin1String(kOwnerAddress[0]) + u"<br>"_s,
        QLatin1String(kOwnerAddress[1]) + u"<br>"_s, QLatin1String(kOwnerAddress[2]) + u"<br>"_s,
        QLatin1String(kOwnerAddress[3]) + u"</font></td>"_s });
    row({ u"<td colspan=\"3\" valign=\"bottom\" align=\"center\" height=\"10%\" bgcolor=\"#FFFFFF\" "
          u"class=\"cover\">&nbsp;"_s,
        QLatin1String(CHtmlWriter::kReportDate), u"</td>"_s });
    lines << u"</table>"_s;
    return lines;
}

QStringList LibraryCoverLines(const QStringList& lines, const QString& variousFolder)
{
    text::CStringArrayEx array = connections::ToWireTexts(lines);
    // Edits the array in place. The address is fully percent-encoded and therefore plain ASCII, so
    // the narrow string loses nothing.
    text::ReplaceLogoReference(array, FileAddress(variousFolder + u"Logo.gif"_s).toStdString());
    return connections::FromWireTexts(array);
}

} // namespace tw::html
