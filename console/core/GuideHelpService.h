#pragma once
// The console program's help service: the guides are local files beside the
// program, "<guide>.html" or else "<guide>.pdf", handed to the desktop's
// application for them (BrowseHtmlFile: xdg-open, the file as its one
// argument, never a shell). Every request of a guide opens that file: local
// guides have no separate index, search or topic entries. When neither file
// is installed, or the opener cannot be started, the page view shows a
// "help not installed" page instead. UI thread only.

#include "console/core/HelpService.h"

namespace tw::desktop {
class DesktopOpener;
}

namespace tw {

class HelpPageView;

class GuideHelpService final : public HelpService {
public:
    // `page` and `opener` must outlive the service.
    GuideHelpService(HelpPageView& page, desktop::DesktopOpener& opener);

    void Open(const HelpRequest& request) override;

    // The installed file of the guide: "<guide>.html" when it exists, else
    // "<guide>.pdf" when that does; empty when neither is a readable file.
    static QString InstalledGuide(const QString& guide);
    // The page shown for a guide that is not installed.
    static QString NotInstalledPage(const QString& guide);

private:
    HelpPageView& m_page;
    desktop::DesktopOpener& m_opener;
};

} // namespace tw
