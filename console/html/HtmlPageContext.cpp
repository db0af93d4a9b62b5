#include "console/html/HtmlPageContext.h"

#include "console/core/ProgramFolders.h"
#include "console/core/VersionInfo.h"
#include "console/settings/CResellerConfig.h"

namespace tw::html {

HtmlPageContext MakePageContext(
    const settings::CResellerConfig& branding, const QString& author, CProgramFolders& folders, const Clock& clock)
{
    HtmlPageContext context;
    context.product = branding.GetProduct();
    context.reseller = branding.GetReseller();
    context.email = branding.GetEmail();
    context.url = branding.GetUrl();
    context.author = author;
    context.copyright = CVersionInfo().GetLegalCopyright();
    context.styleSheetsFolder = folders.GetStyleSheetsFolder();
    context.variousFolder = folders.GetVariousFolder();
    context.tempFolder = folders.GetProgramTempFolder();
    if (context.tempFolder.isEmpty())
        context.tempFolder = folders.GetTempFolder();
    context.clock = &clock;
    return context;
}

} // namespace tw::html
