/*
 * Runs link texts through KorLinkCommands and checks what they leave behind: the session's
 * privileges and tokens, the dialogs recorded, the messages posted and the help pages written. A
 * test logs on first, may then change the stored profile behind the session's back, and builds the
 * commands from LinkServices. The difference between the loaded and the stored state is what shows
 * whether a link reloaded anything.
 */
#include "console/links/KorLinkCommands.h"
#include "console/core/tests/LogCapture.h"
#include "console/links/tests/KorLinkTestBed.h"

#include "console/messages/MessageRegistry.h"
#include "platform/desktop/tests/RecordedOpener.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tw::html {
namespace kor_link_commands_test {

using Answer = KorLinkDialogs::Answer;
using shell::Privilege;

class KorLinkCommandsTest : public test::KorLinkTestBed {
protected:
    // Takes privilege 3 away from the stored profile "Everything" and adds a token.
    void ChangeStoredProfile()
    {
        // Works on its own copies of the stores and not on m_session, which keeps what it loaded
        // until a link reloads it. Call this after LogOnAs; before it, the session would load the
        // changed profile at once and a reload would show no difference.
        access::CAccessProfiles profiles(m_services);
        access::CAccessProfile changed = Profile(QStringLiteral("Everything"), { 0, 20, 88 });
        // A token reaches the session only when it is stored and its title is listed in the
        // session's profile, so both halves are written here.
        changed.SetTokens({ QStringLiteral("T1") });
        profiles.Add(changed);
        access::CAccountTokens tokens(m_services);
        access::CAccountToken token;
        token.SetTitle(QStringLiteral("T1"));
        tokens.Add(token);
        QString error;
        ASSERT_TRUE(profiles.Save(error) && tokens.Save(error)) << error.toStdString();
    }
};

// DefineServers tells the two profiles apart: the session loaded it at logon, and the stored
// profile has since lost it. It therefore survives Cancel and disappears with the reload after Ok.
TEST_F(KorLinkCommandsTest, AConfirmedProfileManagerReloadsProfileAndTokensButGrantsNothing)
{
    ASSERT_TRUE(LogOnAs(QStringLiteral("admin")));
    ChangeStoredProfile();
    KorLinkCommands commands(LinkServices());

    m_dialogs.answer = Answer::Cancel;
    commands.Run(QStringLiteral("profiles"));
    EXPECT_TRUE(m_session.HasPrivilege(Privilege::DefineServers)) << "nothing reloaded after Cancel";

    m_dialogs.answer = Answer::Ok;
    commands.Run(QStringLiteral("profiles"));
    EXPECT_FALSE(m_session.HasPrivilege(Privilege::DefineServers)) << "the stored profile, reloaded";
    EXPECT_TRUE(m_session.HasPrivilege(Privilege::ManageUserAccessControl));
    // This privilege is in neither form of the profile, so holding it could only come from a
    // grant.
    EXPECT_FALSE(m_session.HasPrivilege(Privilege::BecomeUserFullPrivileges)) << "no privilege granted";
    EXPECT_EQ(m_session.GetAccountTokens().GetCount(), 1);
    EXPECT_EQ(m_dialogs.ran, (QStringList { QStringLiteral("Account Profiles"), QStringLiteral("Account Profiles") }));
    EXPECT_TRUE(m_boxes.boxes().isEmpty()) << m_boxes.boxes().join(u'\n').toStdString();
}

// The reload takes DefineServers away and the grant that follows returns it, so the token count is
// what proves that the stored profile was read in between.
TEST_F(KorLinkCommandsTest, AHonouredBecomeStartGetsEveryPrivilegeBackAfterTheReload)
{
    ASSERT_TRUE(LogOnAs(QStringLiteral("admin")));
    ChangeStoredProfile();
    KorLinkServices services = LinkServices();
    services.becomeFull = true;
    KorLinkCommands commands(services);

    m_dialogs.answer = Answer::Cancel;
    commands.Run(QStringLiteral("profiles"));
    // The flag by itself changes nothing; the grant hangs on the confirmed dialog.
    EXPECT_FALSE(m_session.HasPrivilege(Privilege::BecomeUserFullPrivileges)) << "nothing granted after Cancel";

    m_dialogs.answer = Answer::Ok;
    commands.Run(QStringLiteral("profiles"));
    EXPECT_EQ(m_session.GetAccountTokens().GetCount(), 1) << "the stored profile's tokens, reloaded";
    for (const Privilege privilege :
        { Privilege::DefineServers, Privilege::BecomeUserFullPrivileges, Privilege::RunTasksInSequence })
        EXPECT_TRUE(m_session.HasPrivilege(privilege)) << int(privilege);

    // Loads the stored profile again to drop the grant. DefineServers is then gone, and the tokens
    // link, still answered with Ok, must not bring it back.
    m_session.LoadSessionProfile();
    commands.Run(QStringLiteral("tokens"));
    EXPECT_FALSE(m_session.HasPrivilege(Privilege::DefineServers)) << "only the profile manager grants";
}

// The session still holds the profile from logon, which lists no token. Reloading the tokens alone
// therefore finds no use for the stored "T1" and the count stays 0, where the profile manager's
// reload gives 1.
TEST_F(KorLinkCommandsTest, AConfirmedTokenManagerReloadsOnlyTheTokens)
{
    ASSERT_TRUE(LogOnAs(QStringLiteral("admin")));
    ChangeStoredProfile();
    KorLinkCommands commands(LinkServices());

    m_dialogs.answer = Answer::Cancel;
    commands.Run(QStringLiteral("tokens"));
    EXPECT_EQ(m_session.GetAccountTokens().GetCount(), 0);

    m_dialogs.answer = Answer::Ok;
    commands.Run(QStringLiteral("tokens"));
    EXPECT_TRUE(m_session.HasPrivilege(Privilege::DefineServers)) << "the profile stays";
    EXPECT_EQ(m_session.GetAccountTokens().GetCount(), 0) << "the session's profile lists no token";
    // The count is 0 after Cancel and after Ok alike, so this shows that the dialog did run both
    // times.
    EXPECT_EQ(m_dialogs.ran.size(), 2);
}

// The first run uses the recorder's initial answer, Cancel, and the second Ok; one reload for each
// makes 2.
TEST_F(KorLinkCommandsTest, TheMappingsAreReloadedHoweverTheDialogWasLeft)
{
    ASSERT_TRUE(LogOnAs(QStringLiteral("admin")));
    KorLinkCommands commands(LinkServices());
    commands.Run(QStringLiteral("mappings"));
    m_dialogs.answer = Answer::Ok;
    commands.Run(QStringLiteral("mappings"));
    EXPECT_EQ(m_libraries.reloads, 2);
}

// The changed profile is stored beforehand so that a wrong reload would be seen as the loss of
// DefineServers.
TEST_F(KorLinkCommandsTest, TheDialogsUntilTheManagersAreBuiltAnswerCancelAndSaySo)
{
    ASSERT_TRUE(LogOnAs(QStringLiteral("admin")));
    ChangeStoredProfile();
    desktop::test::RecordedOpener opener;
    PendingKorLinkDialogs pending(opener);
    // becomeFull is left out of the list and takes its default, false.
    KorLinkCommands commands({ m_session, m_boxes, pending, m_libraries, &m_mainWindow, m_html.context });
    tw::test::LogCapture log;
    for (const char* link : { "agents", "profiles", "tokens", "users", "favorites", "releasenotes" })
        commands.Run(QString::fromLatin1(link));
    EXPECT_TRUE(m_session.HasPrivilege(Privilege::DefineServers)) << "no reload after Cancel";
    QStringList missing;
    for (const CLogEntry* entry : log.WithTitle(QStringLiteral("Not available")))
        missing += entry->GetLines();
    // Six links run but five entries are expected, in the order of the links: "releasenotes" asks
    // for a documentation file, and PendingKorLinkDialogs ignores that without logging.
    EXPECT_EQ(missing,
        (QStringList { QStringLiteral("The agent definitions dialog is not part of this build."),
            QStringLiteral("The access profiles manager is not part of this build."),
            QStringLiteral("The tokens manager is not part of this build."),
            QStringLiteral("The user accounts manager is not part of this build."),
            QStringLiteral("The favourites manager is not part of this build.") }));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    EXPECT_TRUE(opener.calls().isEmpty());

    // A help page goes to the browser.
    pending.ShowHelpPage(QStringLiteral("Help"), QStringLiteral("/tmp/help page.htm"));
    // The path stays one argument in spite of its space.
    EXPECT_EQ(opener.commands(),
        (QList<QStringList> { { QStringLiteral("xdg-open"), QStringLiteral("/tmp/help page.htm") } }));
}

// The high word holds the mapping plus one in 16 bits. Mapping 0 gives 1, hence 0x00010001 with
// display 1; the favourites give -2 + 1 = -1, hence 0xFFFF. Mapping -1 gives 0 and leaves the
// display index alone.
TEST_F(KorLinkCommandsTest, TheCreateCustomParameterCarriesMappingPlusOneAndIndex)
{
    EXPECT_EQ(KorLinkCommands::CreateCustomParam(0, 1), 0x00010001);
    EXPECT_EQ(KorLinkCommands::CreateCustomParam(1, 0), 0x00020000);
    // The unsigned literal keeps the expected value positive, 4294901761: the 32 bits are widened
    // without a sign.
    EXPECT_EQ(KorLinkCommands::CreateCustomParam(-2, 1), qint64(0xFFFF0001u));
    EXPECT_EQ(KorLinkCommands::CreateCustomParam(-1, 7), 7);
}

// "Tools" is mapping 1 and "Services" its display 0, so the lParam is (1 + 1) << 16 = 0x00020000.
// The profile "Nothing" is enough to open a display.
TEST_F(KorLinkCommandsTest, DisplayPostsOneMessageToTheMainWindowAndNothingWhenItIsGone)
{
    ASSERT_TRUE(LogOnAs(QStringLiteral("viewer")));
    KorLinkCommands commands(LinkServices());
    commands.Run(QStringLiteral("display?Tools&Services"));
    // Looks at the window directly, because Posted() would deliver the queued message.
    EXPECT_TRUE(m_mainWindow.received.empty()) << "posted, not sent";
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0].type, shell::MessageRegistry::type(shell::RegisteredMessage::CreateCustom));
    EXPECT_EQ(Posted()[0].wParam, 0);
    EXPECT_EQ(Posted()[0].lParam, 0x00020000);

    auto gone = std::make_unique<QObject>();
    // The commands are built while the object still lives, so their QPointer follows it and turns
    // null at the reset.
    KorLinkCommands orphan({ m_session, m_boxes, m_dialogs, m_libraries, gone.get(), m_html.context });
    gone.reset();
    orphan.Run(QStringLiteral("display?Tools&Services"));
    // Still the one message from before: the second link posted nothing and showed no box.
    EXPECT_EQ(Posted().size(), 1u);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(KorLinkCommandsTest, DisplayHelpWritesTheEscapedDescriptionWithTheHelpSheet)
{
    ASSERT_TRUE(LogOnAs(QStringLiteral("viewer")));
    m_html.write("Style Sheets/Quenra Help.css", { QStringLiteral("p.help { color: teal; }") });
    customdisplay::CCusDspDef& display = m_libraries.MappedDisplays(0).GetAt(0);
    // The display was only added to a list in memory, so it is marked as loaded and given its
    // description by hand.
    display.SetFullyLoaded(true);
    display.SetDescription({ QStringLiteral("Free space <per> disk"), QStringLiteral("Second & last") });
    KorLinkCommands commands(LinkServices());
    // Decodes to "Lib A&Disk Usage": library and title are parted by "&", and the spaces arrive as
    // "%20".
    commands.Run(QStringLiteral("displayhelp?Lib%20A&Disk%20Usage"));
    ASSERT_EQ(m_dialogs.ran, QStringList { QStringLiteral("help Disk Usage") });
    const QString page = m_dialogs.helpPages.front();
    EXPECT_TRUE(page.startsWith(m_html.context.tempFolder + u'/')) << page.toStdString();
    QStringList written;
    // Reads whatever files the folder holds, so the test does not depend on how the book is split
    // or named.
    for (const QString& name : QDir(m_html.context.tempFolder).entryList(QDir::Files))
        written += m_html.lines("tmp/" + name.toStdString());
    const QString all = written.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Free space &lt;per&gt; disk"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Second &amp; last")));
    EXPECT_TRUE(all.contains(QStringLiteral("p.help { color: teal; }")));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

// A page that could not be written is no page: the help viewer is not
// opened on an empty name (the writer has said what went wrong).
TEST_F(KorLinkCommandsTest, DisplayHelpWithoutAWrittenPageOpensNoViewer)
{
    ASSERT_TRUE(LogOnAs(QStringLiteral("viewer")));
    m_html.write("blocker", { QStringLiteral("a file, not a folder") });
    customdisplay::CCusDspDef& display = m_libraries.MappedDisplays(0).GetAt(0);
    display.SetFullyLoaded(true);
    display.SetDescription({ QStringLiteral("Free space per disk") });
    // The second folder cannot be created, because its parent "blocker" is a regular file.
    for (const QString& folder : { QString(), m_html.path("blocker/tmp") }) {
        m_html.context.tempFolder = folder;
        // Built anew in each round: KorLinkServices holds the page context by value, so commands
        // made earlier would keep the former folder.
        KorLinkCommands commands(LinkServices());
        commands.Run(QStringLiteral("displayhelp?Lib%20A&Disk%20Usage"));
        EXPECT_TRUE(m_dialogs.ran.isEmpty()) << folder.toStdString() << ": " << m_dialogs.ran.join(u',').toStdString();
    }
}

} // namespace kor_link_commands_test
} // namespace tw::html
