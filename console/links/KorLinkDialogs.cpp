#include "console/links/KorLinkDialogs.h"

#include "console/core/ExternalBrowsing.h"

namespace tw::html {

void PendingKorLinkDialogs::ShowHelpPage(const QString&, const QString& path)
{
    BrowseHtmlFile(m_opener, path);
}

} // namespace tw::html
