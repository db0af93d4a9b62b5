#include "console/html/HtmlPageContext.h"

#include "console/base/Clock.h"
#include "console/core/Branding.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/VersionInfo.h"
#include "console/settings/CResellerConfig.h"

namespace tw::html {

namespace {

void takeFolders(HtmlPageContext& context, CProgramFolders& folders)
{
    context.styleSheetsFolder = folders.GetStyleSheetsFolder();
    context.variousFolder = folders.GetVariousFolder();
    context.tempFolder = folders.GetProgramTempFolder();
    if (context.tempFolder.isEmpty())
        context.tempFolder = folders.GetTempFolder();
}

} // namespace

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
    takeFolders(context, folders);
    // Only the address is kept. The const reference would also accept a temporary, which would be
    // gone when a page is dated.
    context.clock = &clock;
    return context;
}

HtmlPageContext RootPageContext()
{
    HtmlPageContext context;
    const BrandingNames& names = GetBrandingNames();
    context.product = names.GetProduct();
    context.reseller = names.GetReseller();
    // The pointer form of the cast gives null for any other kind of branding instead of throwing,
    // and the two addresses below then fall back to constants.
    const auto* file = dynamic_cast<const settings::CResellerConfig*>(&names);
    context.email = file ? file->GetEmail() : QLatin1String(settings::CResellerConfig::kMakerEmail);
    context.url = file ? file->GetUrl() : QLatin1String(settings::CResellerConfig::kMakerUrl);
    context.copyright = CVersionInfo().GetLegalCopyright();
    // takeFolders needs a reference, so the pointer is tested first.
    if (CProgramFolders* folders = serviceRoot().programFolders)
        takeFolders(context, *folders);
    context.clock = &systemClock();
    return context;
}

} // namespace tw::html
