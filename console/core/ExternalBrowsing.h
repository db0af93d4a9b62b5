#pragma once
// Handing a web page or HTML file to the desktop, and reading a registry
// key's default value.

#include <QString>

class QUrl;

namespace tw::desktop {
class DesktopOpener;
}
namespace tw::registry {
class Registry;
}

namespace tw {

// Opens the file or address in the desktop's application for it: the opener
// starts "xdg-open" with the file or address as its one argument, not waited
// for. The outcome is one log entry "Browsing <file or address>..." holding
// the command; a program that cannot be started adds "Error %d - %s." with
// the system's error number and text and makes the entry an error. True
// when the program was started.
bool BrowseHtmlFile(desktop::DesktopOpener& opener, const QString& fileOrAddress);

// True for an "http:" or "https:" address (the scheme in any case).
bool IsWebPageAddress(const QUrl& address);

// True for a valid "http:" or "https:" address with a host: what an address
// the console was given (the branding's home page) must be before it is
// browsed or linked. A local path, "file:" or "javascript:" is none.
bool IsWebPageWithHost(const QUrl& address);

// BrowseHtmlFile for a web address the console was given: once trimmed, one
// that IsWebPageWithHost takes goes to the opener percent-encoded; anything
// else (a "-" first the opener would read as an option among them) is not
// opened, and the entry "Browsing <address>..." is an error that says so.
// True when the program was started.
bool BrowseWebAddress(desktop::DesktopOpener& opener, const QString& address);

// The default value of the key (at most 260 characters) into `value`;
// returns 0, or the registry's error number (2 for a missing key or value).
int ReadRegistryDefault(const registry::Registry& root, const QString& keyName, QString& value);

} // namespace tw
