#pragma once
// The module's mail, web-page and open-files functions over the support
// libraries: QUENRA_SMTP and QUENRA_OpenFiles bound at their first use,
// QUENRA_Web loaded and released at every call.

#include <string>
#include <vector>

namespace tw::quenra::loader {
class BoundLibrary;
class LibraryLoader;
} // namespace tw::quenra::loader

namespace tw::quenra::helperlibs {

struct MailOutcome {
    bool result = false;
    std::vector<std::string> errors; // the library's list, or the loader's text
};

// The library's sequence: init, from ("" and `from`), to, cc, bcc, subject,
// body (the arrays joined with 0x7F), connect (`host`, 25), send.
MailOutcome SmtpSendMail(loader::BoundLibrary& library, const std::string& subject, const std::string& from,
    const std::string& host, const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::vector<std::string>& body);

struct PageOutcome {
    bool result = false;
    std::vector<std::string> lines;
    std::string error; // the library's text, or "Loading QUENRA_Web.dll: ..."
};

PageOutcome ReadUrl(const loader::LibraryLoader& loader, const std::string& url);

struct OpenOutcome {
    bool result = false;
    std::string text;
};

enum class OpenList { Files, Modules, Windows };

// False with no text when the library cannot be bound.
OpenOutcome AllOpen(loader::BoundLibrary& library, OpenList list);

} // namespace tw::quenra::helperlibs
