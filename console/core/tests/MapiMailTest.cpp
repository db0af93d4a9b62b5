// The console's mail entry points over the desktop's mail program: a
// recording "xdg-email" on PATH stands in for it.

#include "console/core/CMailRequest.h"
#include "console/core/CMapiMail.h"
#include "console/core/MailTextFile.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/LogCapture.h"
#include "console/core/tests/RecordedBoxes.h"
#include "platform/desktop/ProcessOpener.h"
#include "platform/mail/XdgEmailClient.h"

#include "testing/EnvironmentOverride.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw {
namespace mapi_mail_test {

// Fixture that sends mail through the real opener and client to the recording program, with
// message boxes and log entries captured. Members are built in declaration order and destroyed in
// reverse, and later ones use earlier ones: the mailer needs the folder and the environment, the
// client needs the opener.
class MapiMailTest : public testing::Test {
protected:
    // The members are built before this body runs, so whatever reads TMPDIR during their
    // construction still sees the former value.
    MapiMailTest() { m_environment.set("TMPDIR", m_folder.makeFolder("tmp")); }

    QStringList Recorded() const
    {
        // The mail program runs as a process of its own, so its record may appear after the send
        // has returned. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_mailer.recorded(); }, 10000));
        QStringList arguments;
        for (const std::string& argument : m_mailer.arguments())
            arguments << QString::fromStdString(argument);
        return arguments;
    }

    // The argument after `option`, or "<none>".
    static QString After(const QStringList& arguments, const QString& option)
    {
        const qsizetype at = arguments.indexOf(option);
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QStringLiteral("<none>");
    }

    testsupport::TempFolder m_folder { "tw-mapi" };
    testsupport::EnvironmentOverride m_environment;
    testsupport::RecordingProgram m_mailer { m_folder, m_environment, "xdg-email" };
    CProgramFolders m_folders;
    test::RecordedBoxes m_boxes;
    ServiceRootRegistration m_root { { .programFolders = &m_folders, .messageBoxes = &m_boxes } };
    // Must follow m_root: the capture copies the root in force when it is built and replaces just
    // the log, so the folders and boxes above stay in use.
    test::LogCapture m_log;
    desktop::ProcessOpener m_opener;
    mail::XdgEmailClient m_client { m_opener };
};

TEST_F(MapiMailTest, ARequestCarriesRecipientSubjectAttachmentAndTheSignature)
{
    ASSERT_TRUE(SendMapiMail(m_client, m_boxes, QStringLiteral("ops@example.test"), QStringLiteral("Export"),
        QStringLiteral("/tmp/Export.txt")));
    const QStringList arguments = Recorded();
    EXPECT_EQ(After(arguments, QStringLiteral("--subject")), QStringLiteral("Export"));
    EXPECT_EQ(After(arguments, QStringLiteral("--attach")), QStringLiteral("/tmp/Export.txt"));
    EXPECT_EQ(arguments.last(), QStringLiteral("ops@example.test"));
    // The body's lines arrive split at "\n".
    EXPECT_EQ(After(arguments, QStringLiteral("--body")), QStringLiteral("\r"));
    // The signature opens with two line ends before its "---" line, so the first pieces are "\r",
    // "\r" and "---\r".
    EXPECT_TRUE(arguments.contains(QStringLiteral("---\r")));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(MapiMailTest, AnEmptyRecipientLeavesTheAddressToTheUser)
{
    ASSERT_TRUE(SendMapiMail(m_client, m_boxes, QString(), QStringLiteral("Export"), QStringLiteral("/tmp/a.txt")));
    // The attachment comes last here, so no empty address was passed in the recipient's place.
    EXPECT_EQ(Recorded().last(), QStringLiteral("/tmp/a.txt"));
}

TEST_F(MapiMailTest, TheSignatureNamesSenderComputerAndTime)
{
    const QDateTime now(QDate(2026, 12, 18), QTime(14, 5), QTimeZone::utc());
    // Date and zone name depend on the machine's locale, so the expected text is built with the
    // same formatting instead of being spelled out.
    const QString time = QStringLiteral("\r\nTime:\t%1, %2")
                             .arg(QLocale::system().toString(now, QLocale::ShortFormat),
                                 now.timeZone().displayName(now, QTimeZone::LongName));
    EXPECT_EQ(CMailRequest::Signature(QStringLiteral("ann"), QStringLiteral("Ann Lee"), QStringLiteral("HOST"), now),
        QStringLiteral("\r\n\r\n---\r\nFrom:\tann (Ann Lee) on HOST") + time);
    // Without a full name the line loses its "From:" label as well as the brackets.
    EXPECT_EQ(CMailRequest::Signature(QStringLiteral("ann"), QString(), QStringLiteral("HOST"), now),
        QStringLiteral("\r\n\r\n---\r\nann on HOST") + time);
}

TEST_F(MapiMailTest, WithoutTheMailProgramTheSendFailsWithItsBox)
{
    // An empty folder as the whole PATH hides the recorder and also an xdg-email installed on the
    // machine.
    m_environment.set("PATH", m_folder.makeFolder("empty"));
    EXPECT_FALSE(SendMapiMail(m_client, m_boxes, QString(), QStringLiteral("Export"), QStringLiteral("/tmp/a.txt")));
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral("error:Send E-Mail|MAPISendMail: xdg-email is not installed (2)") });
}

TEST_F(MapiMailTest, NamesMustBeEmailAddresses)
{
    struct Case {
        const char* text;
        bool resolves;
        const char* name;
        const char* address;
    };
    // Resolve trims the text and takes either a bare address, which then serves as the name too,
    // or a name with the address in angle brackets. It judges the form alone, so a leading "--"
    // passes. A line break is refused, which keeps a second header line such as "Bcc:" out of an
    // address.
    const Case cases[] = {
        { "ops@example.test", true, "ops@example.test", "ops@example.test" },
        { "  Ops Team <ops.team+x@mail-1.example.test> ", true, "Ops Team", "ops.team+x@mail-1.example.test" },
        { "<ops@example.test>", true, "ops@example.test", "ops@example.test" },
        { "ops", false, "", "" },
        { "ops@", false, "", "" },
        { "@example.test", false, "", "" },
        { "o..ps@example.test", false, "", "" },
        { "ops@-example.test", false, "", "" },
        { "ops@example..test", false, "", "" },
        { "--attach@x", true, "--attach@x", "--attach@x" },
        { "ops@example.test\r\nBcc: x@y", false, "", "" },
        { "a b@example.test", false, "", "" },
    };
    for (const Case& each : cases) {
        MailRecipient recipient;
        EXPECT_EQ(CMapiMail::Resolve(QString::fromUtf8(each.text), recipient), each.resolves) << each.text;
        // What a refused name leaves in the recipient is not part of the contract checked here.
        if (each.resolves) {
            EXPECT_EQ(recipient.name, QString::fromUtf8(each.name)) << each.text;
            EXPECT_EQ(recipient.address, QString::fromUtf8(each.address)) << each.text;
        }
    }
}

TEST_F(MapiMailTest, CheckingAddressesRefillsTheListsOrStopsAtTheFirstBadName)
{
    CMapiMail mail(m_client, m_boxes);
    QStringList to { QStringLiteral(" a@example.test "), QStringLiteral("Ops <ops@example.test>") };
    QStringList cc { QStringLiteral("c@example.test") };
    ASSERT_TRUE(mail.CheckAddresses(to, cc));
    EXPECT_EQ(to, (QStringList { QStringLiteral("a@example.test"), QStringLiteral("Ops <ops@example.test>") }));
    EXPECT_EQ(cc, QStringList { QStringLiteral("c@example.test") });

    cc << QStringLiteral("nobody");
    EXPECT_FALSE(mail.CheckAddresses(to, cc));
    // A failed check must not drop entries, so the user's list still has both.
    EXPECT_EQ(cc.size(), 2);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral(
            "error:Send E-Mail|Error resolving \"nobody\" -\n \nThe name is not an e-mail address. (14)") });
}

TEST_F(MapiMailTest, ErrorBoxesShowTheUsersTextAsTyped)
{
    // Texts with a percent and a digit are not read as further places to fill.
    CMapiMail mail(m_client, m_boxes);
    // If the message were filled by successive arg() calls, a "%3" inside the inserted name would
    // be taken for a place marker and replaced by a later argument.
    QStringList to { QStringLiteral("sales%3") };
    QStringList cc;
    EXPECT_FALSE(mail.CheckAddresses(to, cc));
    EXPECT_FALSE(SendMapiMail(
        m_client, m_boxes, QStringLiteral("-100%2"), QStringLiteral("Export"), QStringLiteral("/tmp/a.txt")));
    EXPECT_EQ(m_boxes.boxes(),
        (QStringList {
            QStringLiteral(
                "error:Send E-Mail|Error resolving \"sales%3\" -\n \nThe name is not an e-mail address. (14)"),
            QStringLiteral("error:Send E-Mail|MAPISendMail: Not an e-mail address: \"-100%2\" (22)") }));
    // Both calls must stop before the hand-over, so the mail program never ran.
    EXPECT_FALSE(m_mailer.recorded());
}

TEST_F(MapiMailTest, ThereIsNoAddressBook)
{
    CMapiMail mail(m_client, m_boxes);
    EXPECT_FALSE(mail.AddressBook({ QStringLiteral("a@example.test") }, {}));
    EXPECT_EQ(m_boxes.boxes(),
        QStringList { QStringLiteral(
            "error:Send E-Mail|Error opening address book -\n \nThere is no address book on this system.") });
}

TEST_F(MapiMailTest, MailTextFileWritesTheBaseNameInTheTemporaryFolderAndMailsIt)
{
    ASSERT_TRUE(MailTextFile(m_client, m_boxes, QString(), QStringLiteral("Logfile - Errors"),
        QStringLiteral("../../etc/Logfile.txt"), { QStringLiteral("one"), QStringLiteral("two") }));
    const QString path = After(Recorded(), QStringLiteral("--attach"));
    const QFileInfo attachment(path);
    // The folders in the given name are dropped, so "../../etc/" cannot lead the file out of the
    // temporary folder.
    EXPECT_EQ(attachment.fileName(), QStringLiteral("Logfile.txt"));
    EXPECT_TRUE(attachment.dir().dirName().startsWith(QStringLiteral("mail-"))) << path.toStdString();
    // The file lies two levels down: temporary folder, then a "mail-" folder for this mail, then
    // the file.
    EXPECT_EQ(QFileInfo(attachment.absolutePath()).absolutePath(), m_folders.GetTempFolder());
    // In QFile's permission bits 0x0070 is the group and 0x0007 everyone else, so neither may have
    // access.
    EXPECT_EQ(QFileInfo(attachment.absolutePath()).permissions().toInt() & 0x0077, 0) << "a folder of this user's only";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines are joined with CR LF, and none follows the last line.
    EXPECT_TRUE(file.readAll().endsWith("one\r\ntwo"));
}

// The mail program reads an attachment when the user sends the mail, long
// after the hand-over: a later mail of the same name, from another console
// of the user over the same temporary folder or from this one, writes a file
// of its own.
TEST_F(MapiMailTest, TwoMailsOfOneNameEachKeepTheirAttachment)
{
    ASSERT_TRUE(MailTextFile(m_client, m_boxes, QString(), QStringLiteral("Logfile - Errors"),
        QStringLiteral("Logfile.txt"), { QStringLiteral("first console") }));
    const QStringList first = Recorded();
    const QString firstPath = After(first, QStringLiteral("--attach"));

    // Recorded() returns as soon as a record exists; with the old one in place it would hand back
    // the first mail's arguments.
    std::filesystem::remove(m_mailer.recordPath()); // the second run's record is awaited
    // A second folders object under the same TMPDIR plays the other console.
    CProgramFolders otherFolders;
    ServiceRootRegistration otherRoot { { .programFolders = &otherFolders, .messageBoxes = &m_boxes } };
    ASSERT_TRUE(MailTextFile(m_client, m_boxes, QString(), QStringLiteral("Logfile - Errors"),
        QStringLiteral("Logfile.txt"), { QStringLiteral("second console") }));
    const QString secondPath = After(Recorded(), QStringLiteral("--attach"));

    EXPECT_NE(firstPath, secondPath);
    EXPECT_EQ(QFileInfo(firstPath).fileName(), QStringLiteral("Logfile.txt"));
    EXPECT_EQ(QFileInfo(secondPath).fileName(), QStringLiteral("Logfile.txt"));
    // Read after the second mail, so this shows that the first attachment was not overwritten.
    QFile file(firstPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("first console"));
}

TEST_F(MapiMailTest, MailTextFileRefusesNamesWithoutABaseName)
{
    // Each of these leaves an empty name, "." or ".." once the folders are cut off. The last one
    // shows that a backslash is not taken as an ordinary character of a file name.
    for (const char* name : { "", ".", "..", "logs/", "a/..", "..\\.." }) {
        EXPECT_FALSE(MailTextFile(m_client, m_boxes, QString(), QStringLiteral("S"), QString::fromUtf8(name), {}))
            << name;
        const auto errors = m_log.WithTitle(QStringLiteral("Send Mail"));
        ASSERT_FALSE(errors.empty()) << name;
        // The capture keeps the entries of earlier rounds, so the newest one belongs to this name.
        EXPECT_EQ(errors.back()->GetLines(),
            QStringList { QStringLiteral("\"%1\" is not a file name.").arg(QString::fromUtf8(name)) });
    }
    EXPECT_FALSE(m_mailer.recorded());
}

} // namespace mapi_mail_test
} // namespace tw
