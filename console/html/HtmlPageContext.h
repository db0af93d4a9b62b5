#pragma once
// What a composed page tells about its making and where the writer finds and
// puts its files: the branding texts of the head, the cover and the support
// footer, the logged-on user, the program's copyright, the program folders
// of style sheets and logos, the private temporary folder of shown pages and
// default books, and the clock that dates pages.
//
// A plain value, copied into each writer; the clock must outlive every
// writer that holds it.

#include <QString>

namespace tw {
class CProgramFolders;
class Clock;
namespace settings {
class CResellerConfig;
}
} // namespace tw

namespace tw::html {

struct HtmlPageContext {
    QString product;
    QString reseller;
    QString email; // the support e-mail address
    QString url; // the product's web address
    QString author; // the logged-on user's name
    QString copyright; // the legal copyright of the program's version record
    QString styleSheetsFolder; // ends in '/'
    QString variousFolder; // ends in '/'
    QString tempFolder; // the private temporary folder, no trailing '/'
    const Clock* clock = nullptr; // null: the system clock
};

// The console's context: the branding file's texts, the user, the running
// program's copyright and the program folders (temporary pages go to the
// reseller's private temporary folder, or the private temporary folder when
// that cannot be had).
HtmlPageContext MakePageContext(
    const settings::CResellerConfig& branding, const QString& author, CProgramFolders& folders, const Clock& clock);
// The same from the registered root (ServiceRoot.h) for windows that were
// given no context: its branding (the maker's addresses unless it is the
// branding file) and program folders, no user name, the system clock. The
// folders stay empty while no root is registered.
HtmlPageContext RootPageContext();

} // namespace tw::html
