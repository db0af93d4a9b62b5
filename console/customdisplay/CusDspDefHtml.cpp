#include "console/customdisplay/CusDspDef.h"

#include "console/html/CHtmlWriter.h"

namespace tw::customdisplay {

void CCusDspDef::WriteHtml(html::CHtmlWriter& writer) const
{
    for (const QString& line : GetDescription())
        writer.AddText(line.toHtmlEscaped());
}

} // namespace tw::customdisplay
