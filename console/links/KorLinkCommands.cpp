/*
 * Turns the text of a kor link into an action of the console. Run() decodes the text, splits it
 * into command and arguments, and looks the command up in a table of member functions. Commands
 * that edit settings first check the session's privileges, then start a dialog, and some reload
 * session data or mappings afterwards. The two display commands share FindDisplay(), which
 * searches the named library and then the favourites and reports failures itself. Users, dialogs,
 * libraries and message boxes are reached through the services passed to the constructor.
 */
#include "console/links/KorLinkCommands.h"

#include "console/html/CHtmlWriter.h"
#include "console/links/KorLinkDialogs.h"
#include "console/links/KorLinkLibraries.h"
#include "console/links/KorLinkText.h"

#include "console/access/SessionAccount.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/ProgramFolders.h"
#include "console/customdisplay/CusDspList.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QCoreApplication>

#include <array>

namespace tw::html {

namespace {

using shell::Privilege;
using Answer = KorLinkDialogs::Answer;

// Title shared by unknown commands and refused ones; the display commands use titles of their own.
const QString kCannotHandle = QStringLiteral("Cannot handle command");

} // namespace

KorLinkCommands::KorLinkCommands(KorLinkServices services)
    : m_services(std::move(services))
{
}

// Expects the link without its kor: prefix, which the error text adds again. Exactly one handler
// runs, or the error box appears.
void KorLinkCommands::Run(const QString& link)
{
    struct Entry {
        const char16_t* name;
        void (KorLinkCommands::*handler)(const QString&);
    };
    // Names are matched exactly, including case, so display is found and Display is not. A new
    // command needs a row here besides its handler.
    static constexpr std::array<Entry, 9> kCommands { {
        { u"agents", &KorLinkCommands::Agents },
        { u"display", &KorLinkCommands::Display },
        { u"displayhelp", &KorLinkCommands::DisplayHelp },
        { u"favorites", &KorLinkCommands::Favourites },
        { u"mappings", &KorLinkCommands::Mappings },
        { u"profiles", &KorLinkCommands::Profiles },
        { u"releasenotes", &KorLinkCommands::ReleaseNotes },
        { u"tokens", &KorLinkCommands::Tokens },
        { u"users", &KorLinkCommands::Users },
    } };
    // Decoding comes before splitting, so handlers receive plain text: for
    // display?Lib%20A&Processes the arguments are Lib A&Processes.
    const KorCommandText text = SplitKorCommand(DecodeKorText(link));
    for (const Entry& entry : kCommands) {
        if (text.command == QStringView(entry.name)) {
            (this->*entry.handler)(text.arguments);
            return;
        }
    }
    m_services.boxes.showError(kCannotHandle, QStringLiteral("The link 'kor:%1' is not valid.").arg(link));
}

// Packs a display's place into one number: the library's position plus one in the upper 16 bits,
// the display's index in the lower 16. Mapping 0 with display 1 gives 0x00010001. The favourites'
// mapping of -2 becomes -1, which is cut to 0xFFFF, so display 0 there gives 0xFFFF0000. The
// receiver has to undo the plus one, and neither half can hold more than 16 bits.
qint64 KorLinkCommands::CreateCustomParam(int mapping, int display)
{
    // Unsigned arithmetic keeps the upper half from being sign-extended, so the result stays
    // positive even for the favourites.
    const quint32 high = quint32(mapping + 1) & 0xFFFFu;
    return qint64((high << 16) | (quint32(display) & 0xFFFFu));
}

void KorLinkCommands::Agents(const QString&)
{
    // Both conditions must hold: the privilege alone is not enough if the account has no agent
    // definitions of its own.
    if (!m_services.session.HasPrivilege(Privilege::DefineServers)
        || !m_services.session.GetAccount().HasOwnAgentDefinitions()) {
        Refuse(QStringLiteral("You do not have sufficient privileges to edit Agent Definitions."));
        return;
    }
    m_services.dialogs.RunAgentDefinitions();
}

void KorLinkCommands::Display(const QString& arguments)
{
    FoundDisplay found;
    // The search comes first, so a bad link is still reported when there is no main window; only
    // the opening is then dropped.
    if (!FindDisplay(arguments, DisplayUse::Open, found) || m_services.mainWindow.isNull())
        return;
    const QEvent::Type type = shell::MessageRegistry::type(shell::RegisteredMessage::CreateCustom);
    // The event is queued, so the display is opened after the click has been dealt with. The queue
    // takes ownership of the event, which is why it is created with new and not deleted here.
    QCoreApplication::postEvent(m_services.mainWindow.data(),
        new shell::RegisteredMessageEvent(type, 0, CreateCustomParam(found.mapping, found.index)));
}

void KorLinkCommands::DisplayHelp(const QString& arguments)
{
    FoundDisplay found;
    if (!FindDisplay(arguments, DisplayUse::Help, found))
        return;
    customdisplay::CCusDspDef& display = DisplayAt(found);
    // The definition is loaded in full before it is written, so that the page is made from the
    // complete display.
    display.LoadFull();
    CHtmlWriter writer(m_services.pageContext);
    display.WriteHtml(writer);
    const QString page = writer.Render(
        m_services.pageContext.styleSheetsFolder + QLatin1String(CHtmlWriter::kHelpStyleSheet), QString());
    // An empty page means there is nothing to show, and no help window is opened.
    if (!page.isEmpty())
        m_services.dialogs.ShowHelpPage(display.GetTitle(), page);
}

void KorLinkCommands::Favourites(const QString&)
{
    if (!m_services.session.HasPrivilege(Privilege::EditFavorites)) {
        Refuse(QStringLiteral("You do not have sufficient privileges to modify your Favorites."));
        return;
    }
    m_services.dialogs.RunFavouritesManager();
}

void KorLinkCommands::Mappings(const QString&)
{
    if (!m_services.session.HasPrivilege(Privilege::MapDefinitions)) {
        Refuse(QStringLiteral("You do not have sufficient privileges to change your Library Mappings."));
        return;
    }
    m_services.dialogs.RunMappings();
    // Done whatever the dialog returned, so that later display links are looked up in the current
    // mappings.
    m_services.libraries.ReloadMappings();
}

void KorLinkCommands::Profiles(const QString&)
{
    if (!m_services.session.HasPrivilege(Privilege::ManageUserAccessControl)) {
        Refuse(QStringLiteral("You do not have sufficient privileges to edit Profiles."));
        return;
    }
    if (m_services.dialogs.RunAccountProfiles() != Answer::Ok)
        return;
    // Reached only after Ok: the edited profiles may include that of the current session, so its
    // profile and tokens are read again.
    m_services.session.LoadSessionProfile();
    m_services.session.LoadSessionTokens();
    // Comes after both loads, so that the reloaded profile does not have the last word for a
    // session that is to hold full privileges.
    if (m_services.becomeFull)
        m_services.session.GrantAllPrivileges();
}

// Needs no privilege. The file name is joined to the program folder without a separator, so the
// folder has to end with one.
void KorLinkCommands::ReleaseNotes(const QString&)
{
    m_services.dialogs.OpenDocumentationFile(GetProgramFolders().GetProgramFolder() + QStringLiteral("KOR README.rtf"));
}

void KorLinkCommands::Tokens(const QString&)
{
    if (!m_services.session.HasPrivilege(Privilege::ManageUserAccessControl)) {
        Refuse(QStringLiteral("You do not have sufficient privileges to edit Tokens."));
        return;
    }
    // Only the tokens are read again here; the profile is left as it is.
    if (m_services.dialogs.RunAccountTokens() == Answer::Ok)
        m_services.session.LoadSessionTokens();
}

void KorLinkCommands::Users(const QString&)
{
    if (!m_services.session.HasPrivilege(Privilege::ManageUserAccessControl)) {
        Refuse(QStringLiteral("You do not have sufficient privileges to edit User Accounts."));
        return;
    }
    m_services.dialogs.RunUserAccounts();
}

// Splits the arguments into library and title and fills found. Returns true only for a display
// that exists; otherwise the user has already been told why, and found must not be used.
bool KorLinkCommands::FindDisplay(const QString& arguments, DisplayUse use, FoundDisplay& found)
{
    // Only the first & separates, so a title may contain others: Tools&A&B means the display A&B
    // in the library Tools. Without an & the title is empty and the link is rejected below.
    const qsizetype amp = arguments.indexOf(u'&');
    const QString library = amp < 0 ? arguments : arguments.left(amp);
    const QString title = amp < 0 ? QString() : arguments.mid(amp + 1);
    if (library.isEmpty() || title.isEmpty()) {
        const bool help = use == DisplayUse::Help;
        // The text quotes the arguments as decoded. Passing both values to one arg() call fills
        // the places in a single pass, so a %1 or %2 within the link's text is left alone.
        m_services.boxes.showError(
            help ? QStringLiteral("Cannot start display help") : QStringLiteral("Cannot start display"),
            QStringLiteral("The link 'kor:%1?%2' is not valid.")
                .arg(help ? QStringLiteral("displayhelp") : QStringLiteral("display"), arguments));
        return false;
    }
    KorLinkLibraries& libraries = m_services.libraries;
    // A negative result means that the library is not mapped. That is no error yet, since the
    // favourites are still to be searched.
    const int mapping = libraries.FindLibrary(library);
    if (mapping >= 0) {
        found = { mapping, libraries.MappedDisplays(mapping).IndexOf(title) };
        if (found.index >= 0)
            return true;
    }
    // The favourites are the fallback both for an unmapped library and for a mapped one without
    // this title. The mapping -2 marks them for DisplayAt() and CreateCustomParam().
    found = { -2, libraries.FavouriteDisplays().IndexOf(title) };
    if (found.index >= 0)
        return true;
    // The message depends on how far the search came: the library was missing, or it was there
    // without the display.
    if (mapping < 0)
        m_services.boxes.showError(QStringLiteral("Library not available"),
            QStringLiteral("The library '%1' is not currently mapped.\n\nPlease use the Library Mappings option on "
                           "the Tools menu to map it and try again.")
                .arg(library));
    else
        m_services.boxes.showError(QStringLiteral("Display not available"),
            QStringLiteral("The display '%1' was not present in library '%2'.").arg(title, library));
    return false;
}

// Expects a result for which FindDisplay() returned true, since the index is used unchecked. The
// reference leads into the list itself, so it should not be kept across a reload of the mappings.
customdisplay::CCusDspDef& KorLinkCommands::DisplayAt(const FoundDisplay& found)
{
    KorLinkLibraries& libraries = m_services.libraries;
    customdisplay::CCusDspList& list
        = found.mapping == -2 ? libraries.FavouriteDisplays() : libraries.MappedDisplays(found.mapping);
    return list.GetAt(found.index);
}

void KorLinkCommands::Refuse(const QString& text)
{
    m_services.boxes.showError(kCannotHandle, text);
}

} // namespace tw::html
