/*
 * Writes the displays named by a list of titles as HTML, each a level 2 heading and its escaped
 * description lines, skipping titles not found.
 */
#include "console/customdisplay/CusDspDef.h"
#include "console/customdisplay/CusDspList.h"

#include "console/html/CHtmlWriter.h"

namespace tw::customdisplay {

void CCusDspDef::WriteHtml(html::CHtmlWriter& writer) const
{
    for (const QString& line : GetDescription())
        writer.AddText(line.toHtmlEscaped());
}

void CCusDspList::WriteHtmlList(const QStringList& titles, html::CHtmlWriter& writer) const
{
    for (const QString& title : titles) {
        const int index = IndexOf(title);
        if (index < 0)
            continue;
        CCusDspDef display(GetAt(index));
        // Code 102 lines are collected only by the full parse.
        display.LoadFull();
        writer.AddHeading(2, title.toHtmlEscaped());
        display.WriteHtml(writer);
    }
}

} // namespace tw::customdisplay
