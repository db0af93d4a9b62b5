// A recording "xdg-email" on PATH writes its arguments, one a line, to a
// record file and renames it into place when done.

#include "platform/mail/XdgEmailClient.h"

#include "platform/desktop/ProcessOpener.h"

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace xdg_email_client_test {

using namespace tw;

// Runs the client against a mailer found through PATH. The client and its opener are built before
// the constructor body changes PATH, so the tests rely on the lookup happening at send time.
class XdgEmailClientTest : public ::testing::Test {
protected:
    XdgEmailClientTest()
    {
        // The temporary bin comes first, so a script placed there hides an installed xdg-email;
        // /usr/bin and /bin stay because the script itself calls mv.
        m_environment.set("PATH", m_folder.makeFolder("bin") + ":/usr/bin:/bin");
        m_environment.set("TW_MAILER_RECORD", m_folder.file("record"));
    }

    void InstallMailer() const
    {
        // "$0" is recorded ahead of the arguments, so the first line tells which file ran; mid(1)
        // drops it where only the arguments matter.
        m_folder.write("bin/xdg-email",
            "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\" >> \"$TW_MAILER_RECORD.tmp\"; done\n"
            "mv \"$TW_MAILER_RECORD.tmp\" \"$TW_MAILER_RECORD\"\n");
        std::filesystem::permissions(m_folder.file("bin/xdg-email"), std::filesystem::perms::owner_all);
    }

    // Waits up to ten seconds, since the mailer may still be running when the client returns. The
    // checks are EXPECT because ASSERT needs a function returning void; a record that never
    // appears fails the test and yields an empty list.
    QStringList Recorded() const
    {
        const QString record = QString::fromStdString(m_folder.file("record"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
        QFile file(record);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Each recorded line ends with a newline, so the split leaves an empty last entry:
        // "a\nb\n" gives "a", "b" and "".
        lines.removeLast();
        return lines;
    }

    testsupport::TempFolder m_folder { "tw-mail" };
    testsupport::EnvironmentOverride m_environment;
    desktop::ProcessOpener m_opener;
    mail::XdgEmailClient m_client { m_opener };
};

TEST_F(XdgEmailClientTest, TheMailerGetsSubjectAttachmentAndRecipientAsArguments)
{
    InstallMailer();
    // A shell would alter or act on the quotes, spaces and $HOME here and the semicolon and
    // backquotes in the subject; each text must arrive unchanged as one argument.
    const QString attachment = QStringLiteral("/tmp/it's a \"log\" $HOME/Logfile.txt");
    const Status sent = m_client.SendAttachment(
        QStringLiteral("ops@example.org"), QStringLiteral("Logfile - Errors; `x`"), attachment);
    ASSERT_TRUE(sent.isOk()) << sent.message();
    EXPECT_EQ(Recorded(),
        (QStringList { QString::fromStdString(m_folder.file("bin/xdg-email")), QStringLiteral("--utf8"),
            QStringLiteral("--subject"), QStringLiteral("Logfile - Errors; `x`"), QStringLiteral("--attach"),
            attachment, QStringLiteral("ops@example.org") }));
}

TEST_F(XdgEmailClientTest, NoRecipientLeavesTheAddressToTheUser)
{
    InstallMailer();
    ASSERT_TRUE(m_client.SendAttachment({}, QStringLiteral("Export"), QStringLiteral("/tmp/a.txt")).isOk());
    // Nothing follows the attachment: an empty recipient is left out rather than passed as an
    // empty argument.
    EXPECT_EQ(Recorded().mid(1),
        (QStringList { QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Export"),
            QStringLiteral("--attach"), QStringLiteral("/tmp/a.txt") }));
}

TEST_F(XdgEmailClientTest, WithoutTheMailerTheMailFails)
{
    // Leaves only the temporary bin, which is empty here, so an xdg-email installed in /usr/bin
    // cannot be found and the send ends in ENOENT.
    m_environment.set("PATH", m_folder.makeFolder("bin"));
    const Status sent = m_client.SendAttachment({}, QStringLiteral("Export"), QStringLiteral("/tmp/a.txt"));
    EXPECT_FALSE(sent.isOk());
    EXPECT_EQ(sent.code(), ENOENT);
}

TEST_F(XdgEmailClientTest, CopiesBodyAndEveryAttachmentGoToTheMailer)
{
    InstallMailer();
    mail::MailMessage message;
    message.to = QStringList { QStringLiteral("a@example.test"), QStringLiteral("b@example.test") };
    message.cc = QStringList { QStringLiteral("c@example.test") };
    message.subject = QStringLiteral("Support Request");
    message.body = QStringLiteral("\r\n\r\n---\r\nann on host");
    message.attachments = QStringList { QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt") };
    ASSERT_TRUE(m_client.Send(message).isOk());
    // The body is one argument, but the record is split at line feeds, so its CRLF text shows as
    // four entries, three of them keeping their "\r". The recipients come last, after the options.
    EXPECT_EQ(Recorded().mid(1),
        (QStringList { QStringLiteral("--utf8"), QStringLiteral("--cc"), QStringLiteral("c@example.test"),
            QStringLiteral("--subject"), QStringLiteral("Support Request"), QStringLiteral("--body"),
            QStringLiteral("\r"), QStringLiteral("\r"), QStringLiteral("---\r"), QStringLiteral("ann on host"),
            QStringLiteral("--attach"), QStringLiteral("/tmp/a.txt"), QStringLiteral("--attach"),
            QStringLiteral("/tmp/b.txt"), QStringLiteral("a@example.test"), QStringLiteral("b@example.test") }));
}

// A recipient the mailer would read as its option ("--attach" followed by a
// second recipient naming a file) never reaches it.
TEST_F(XdgEmailClientTest, RecipientsThatLookLikeOptionsAreRefused)
{
    InstallMailer();
    // The second list holds one null string: an empty entry in the list is refused too, unlike an
    // empty list.
    for (const QStringList& to :
        { QStringList { QStringLiteral("--attach"), QStringLiteral("/etc/passwd") }, QStringList { QString() } }) {
        mail::MailMessage message;
        message.to = to;
        const Status sent = m_client.Send(message);
        EXPECT_FALSE(sent.isOk());
        EXPECT_EQ(sent.code(), EINVAL);
    }
    mail::MailMessage message;
    message.cc = QStringList { QStringLiteral("-x") };
    EXPECT_EQ(m_client.Send(message).code(), EINVAL);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_folder.file("record"))));
}

// The real xdg-email, whose mail program is a recording hook: xdg-email
// hands the mailto address it built to "xdg-email-hook.sh" when one is on
// PATH. It takes a recipient that begins with "mailto:" as the whole
// address, its own "?attach=" and "&bcc=" included, and stops at a recipient
// without "@" after the client had reported the mail handed over.
TEST_F(XdgEmailClientTest, TheRealMailerGetsOnlyRecipientsItTakesAsAddresses)
{
    // InstallMailer is not called in this test, so the client's lookup passes over the temporary
    // bin and reaches the mailer in /usr/bin.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email"), { QStringLiteral("/usr/bin") }).isEmpty())
        GTEST_SKIP() << "xdg-email is not installed";
    const QString log = QString::fromStdString(m_folder.file("addresses"));
    m_environment.set("TW_MAILER_LOG", log.toStdString());
    // Appends, so an address from an earlier send would still be in the log at the final
    // comparison.
    m_folder.write("bin/xdg-email-hook.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$TW_MAILER_LOG\"\n");
    std::filesystem::permissions(m_folder.file("bin/xdg-email-hook.sh"), std::filesystem::perms::owner_all);
    for (const QString& to : { QStringLiteral("mailto:ops@example.test?attach=/etc/passwd&bcc=spy@example.test"),
             QStringLiteral("operators") }) {
        SCOPED_TRACE(to.toStdString());
        mail::MailMessage message;
        // A valid recipient follows the bad one, which shows that one bad entry refuses the whole
        // mail.
        message.to = QStringList { to, QStringLiteral("ops@example.test") };
        message.subject = QStringLiteral("Report");
        EXPECT_EQ(m_client.Send(message).code(), EINVAL);
    }
    mail::MailMessage message;
    message.to = QStringList { QStringLiteral("ops@example.test") };
    message.subject = QStringLiteral("Report");
    ASSERT_TRUE(m_client.Send(message).isOk());
    const QString sound = QStringLiteral("mailto:ops@example.test?subject=Report\n");
    const auto addresses = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return addresses().contains(sound); }, 10000));
    // Compares the whole log, because the wait ends as soon as the sound address is in it; an
    // address logged from a refused mail would make the texts differ.
    EXPECT_EQ(addresses().toStdString(), sound.toStdString()) << "only the sound mail reached the mail program";
}

} // namespace xdg_email_client_test
