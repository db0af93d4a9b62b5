/*
 * Checks the ticket by which a newly started console learns who launched it. Issue writes a
 * private file into a folder and returns an environment entry; Take reads the variable, compares
 * it with the file and gives the launcher's name, once. The tests play both sides in one process,
 * each in its own temporary folder, and also place files of their own making there to see them
 * refused.
 */
#include "console/shell/RestartTicket.h"

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>

namespace tw {
namespace restart_ticket_test {

class RestartTicketTest : public ::testing::Test {
protected:
    QString Folder() const { return QString::fromStdString(m_folder.path()); }
    // Names the ticket to this process as a new console would get it.
    void Hand(const QString& entry)
    {
        // The entry has the form name=value; all that follows the first '=' becomes the value of
        // the variable.
        m_environment.set(RestartTicket::kVariable, entry.section(u'=', 1).toStdString());
    }
    QStringList TicketFiles() const { return QDir(Folder()).entryList({ QStringLiteral("*.ticket-*") }, QDir::Files); }

    testsupport::TempFolder m_folder { "tw-ticket" };
    testsupport::EnvironmentOverride m_environment;
};

TEST_F(RestartTicketTest, AnIssuedTicketNamesItsLauncherOnce)
{
    const std::optional<QString> entry = RestartTicket::Issue(QStringLiteral("J\u00f6rg Smith"), Folder());
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->startsWith(QStringLiteral("TARNWELL_RESTART_TICKET=")));
    ASSERT_EQ(TicketFiles().size(), 1);
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(Folder() + u'/' + TicketFiles()[0]).constData(), &status), 0);
    // The file holds the secret, so its mode must be exactly 0600: no access for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    Hand(*entry);
    EXPECT_EQ(RestartTicket::Take(Folder()), QStringLiteral("J\u00f6rg Smith"));
    EXPECT_TRUE(qgetenv(RestartTicket::kVariable).isEmpty());
    EXPECT_TRUE(TicketFiles().isEmpty());
    // Used up: the same name a second time gives nothing.
    Hand(*entry);
    // Hand has set the variable again, so it is the removed file that makes this fail.
    EXPECT_EQ(RestartTicket::Take(Folder()), std::nullopt);
}

TEST_F(RestartTicketTest, ForgedMalformedOrOpenTicketsGiveNothing)
{
    EXPECT_EQ(RestartTicket::Take(Folder()), std::nullopt);
    // An id of 16 and a secret of 64 characters are well formed, so each case below fails for its
    // own defect alone.
    const QString id(16, u'b');
    const QString secret(64, u'c');
    struct Case {
        const char* what;
        QString named;
        QByteArray content;
        QFile::Permissions permissions;
    };
    const QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;
    // The content is the secret on the first line and the launcher on the second.
    const Case cases[] = {
        { "another secret", id + u'.' + secret, QByteArray(64, 'd') + "\nann\n", privateFile },
        { "readable by others", id + u'.' + secret, secret.toLatin1() + "\nann\n", privateFile | QFile::ReadOther },
        { "no launcher", id + u'.' + secret, secret.toLatin1() + "\n\n", privateFile },
        { "short secret", id + u'.' + secret.left(10), secret.left(10).toLatin1() + "\nann\n", privateFile },
        { "path in the id", QStringLiteral("../../etc/x.") + secret, secret.toLatin1() + "\nann\n", privateFile },
    };
    for (const Case& c : cases) {
        const QString path = Folder() + QStringLiteral("/UKOUKR@PHOEFR@5278.ticket-") + id;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // Set outright, so that the umask of the test run has no say in the mode.
        file.setPermissions(c.permissions);
        m_environment.set(RestartTicket::kVariable, c.named.toStdString());
        EXPECT_EQ(RestartTicket::Take(Folder()), std::nullopt) << c.what;
        QFile::remove(path);
    }
}

TEST_F(RestartTicketTest, AFifoOrALinkNamedAsTheTicketIsRefusedAtOnceAndRemoved)
{
    const QString id(16, u'e');
    const QString secret(64, u'f');
    const QString path = Folder() + QStringLiteral("/UKOUKR@PHOEFR@5278.ticket-") + id;
    // A real ticket elsewhere, which the link must not reach.
    const QString target = Folder() + QStringLiteral("/elsewhere");
    QFile real(target);
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.write(secret.toLatin1() + "\nann\n");
    real.close();
    // The target would pass as a ticket by content and mode, so only the link itself can be the
    // reason for a refusal.
    real.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        { "FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; } },
        { "symbolic link", [&] { return QFile::link(target, path); } },
    };
    // Both cases use the same path: the link can be made only if Take has removed the FIFO before
    // it.
    for (const auto& c : cases) {
        ASSERT_TRUE(c.make()) << c.what;
        m_environment.set(RestartTicket::kVariable, (id + u'.' + secret).toStdString());
        // A FIFO without a writer would hold the open for ever.
        EXPECT_EQ(RestartTicket::Take(Folder()), std::nullopt) << c.what;
        struct stat status { };
        // lstat looks at the name itself; stat would follow a link that was left behind.
        EXPECT_NE(::lstat(QFile::encodeName(path).constData(), &status), 0) << c.what << " is left behind";
    }
    EXPECT_TRUE(QFile::exists(target));
}

} // namespace restart_ticket_test
} // namespace tw
