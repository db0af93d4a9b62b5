#pragma once
// What the export dialog works with, handed to each dialog by its opener:
// all must outlive the dialog.

#include "console/definitions/ui/DefinitionTextEditing.h"

namespace tw {
class CProgramFolders;
class SettingsStore;
}

namespace tw::desktop {
class DesktopOpener;
}
namespace tw::mail {
class MailClient;
}

namespace tw::html {

class DisplayIconLookup;
class OpenCommandTable;

struct ExportServices {
    SettingsStore& settings; // "CExportFormat::m_nFormat", "CExportFormat::m_strSelection"
    CProgramFolders& folders; // the temporary folder and files
    OpenCommandTable& applications; // "Display As", shared by every export dialog
    mail::MailClient& mail; // E-Mail
    const DisplayIconLookup& icons; // "#BMP(" cells
    definitions::TextEditingHooks saveHooks; // the file dialog of Save
    desktop::DesktopOpener& opener; // Display
};

} // namespace tw::html
