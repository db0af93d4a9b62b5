#pragma once
// KorLinkCommands: the console's commands behind the links of its own
// scheme, "kor:" followed by a command and optionally "?" and arguments.
//
// Run decodes the text (DecodeKorText), cuts it at the first "?" and calls
// the command of that exact name (case-sensitive): "agents", "display",
// "displayhelp", "favorites", "mappings", "profiles", "releasenotes",
// "tokens", "users". Each first checks the session's privileges; a refusal,
// an unknown command or a display that cannot be found ends in an error box
// and nothing else. "display" posts "RegisteredMessage::CreateCustom" to the
// main window (wParam 0, lParam the mapping index plus one in the high word,
// the display's index in the low word; the favourites are mapping -2), which
// opens the display after the link has been handled. "displayhelp" loads
// the display in full, writes its description as a book with the help
// style sheet into the private temporary folder and shows that in the help
// window.
//
// A confirmed "Account Profiles" reloads the session's profile and tokens
// and, when the start-up honoured "-b" (a trusted restart with a valid
// ticket, CSecClientApp::IsBecomeFull), grants every privilege again; a
// bare "-b" grants nothing. "Account Tokens" reloads the tokens after OK;
// "Mappings" reloads the mappings however it was left.
//
// The services must outlive the commands. UI thread only.

#include "console/html/HtmlPageContext.h"

#include <QPointer>
#include <QString>

class QObject;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::access {
class CSessionAccount;
}
namespace tw::customdisplay {
class CCusDspDef;
}

namespace tw::html {

class KorLinkDialogs;
class KorLinkLibraries;

struct KorLinkServices {
    access::CSessionAccount& session;
    MessageBoxPresenter& boxes;
    KorLinkDialogs& dialogs;
    KorLinkLibraries& libraries;
    // Receives "RegisteredMessage::CreateCustom"; nothing is posted while it is null.
    QPointer<QObject> mainWindow;
    // For the description pages of "displayhelp".
    HtmlPageContext pageContext;
    // The start-up honoured "-b": the session holds every privilege.
    bool becomeFull = false;
};

class KorLinkCommands {
public:
    explicit KorLinkCommands(KorLinkServices services);

    // Runs the link whose text after "kor:" is `link` (still encoded).
    void Run(const QString& link);

    // The lParam of "RegisteredMessage::CreateCustom" for a display of a
    // mapping (-2 for the favourites).
    static qint64 CreateCustomParam(int mapping, int display);

private:
    struct FoundDisplay {
        int mapping = -1;
        int index = -1;
    };
    enum class DisplayUse { Open, Help };

    void Agents(const QString& arguments);
    void Display(const QString& arguments);
    void DisplayHelp(const QString& arguments);
    void Favourites(const QString& arguments);
    void Mappings(const QString& arguments);
    void Profiles(const QString& arguments);
    void ReleaseNotes(const QString& arguments);
    void Tokens(const QString& arguments);
    void Users(const QString& arguments);

    bool FindDisplay(const QString& arguments, DisplayUse use, FoundDisplay& found);
    customdisplay::CCusDspDef& DisplayAt(const FoundDisplay& found);
    void Refuse(const QString& text);

    KorLinkServices m_services;
};

} // namespace tw::html
