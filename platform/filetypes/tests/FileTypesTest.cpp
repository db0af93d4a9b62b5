/*
 * Runs the whole way from an extension to a command against a desktop built for the test. Each
 * test adds applications and defaults through TempDesktop and then calls FindOpenCommand, which
 * reads those files anew. The types and their descriptions come from the system's MIME database,
 * so the expected texts depend on its contents.
 */
#include "platform/filetypes/FileTypes.h"

#include "platform/filetypes/tests/TempDesktop.h"

#include <QDir>

#include <gtest/gtest.h>

namespace file_types_test {

using namespace tw::filetypes;

const QString kPath = QStringLiteral("/tmp/two words/it's \"here\".txt");

class FileTypesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no application or default passes from one
    // test to the next.
    tw::testsupport::TempDesktop m_desktop;
    QString m_description;
    // Starts filled so that a failed lookup has to show that it empties the command.
    QStringList m_command { QStringLiteral("left over") };
};

TEST_F(FileTypesTest, WithoutDefaultApplicationsNothingIsFound)
{
    // An installed application that could open files is not enough; some list must name it as a
    // default.
    m_desktop.AddApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("sh %f"));
    for (const char* type : { ".doc", ".wps", ".wpd", ".wk4", ".htm", ".xls", ".txt", ".wri" }) {
        EXPECT_FALSE(FindOpenCommand(QString::fromLatin1(type), kPath, m_description, m_command)) << type;
        EXPECT_TRUE(m_description.isEmpty());
        EXPECT_TRUE(m_command.isEmpty());
    }
}

TEST_F(FileTypesTest, TheDefaultApplicationOpensThePath)
{
    m_desktop.AddApplication(
        QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("\"/opt/my viewer\" -r %U"));
    // The ';' at the end leaves an empty piece, which must not count as an id.
    m_desktop.SetDefault(QStringLiteral("text/plain"), QStringLiteral("viewer.desktop;"));
    ASSERT_TRUE(FindOpenCommand(QStringLiteral(".txt"), kPath, m_description, m_command));
    EXPECT_EQ(m_description, QStringLiteral("plain text document"));
    EXPECT_EQ(m_command, (QStringList { QStringLiteral("/opt/my viewer"), QStringLiteral("-r"), kPath }));
}

TEST_F(FileTypesTest, ATypeTakesTheDefaultOfTheTypeItIsAKindOf)
{
    m_desktop.AddApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("view %f"));
    m_desktop.SetDefault(QStringLiteral("text/plain"), QStringLiteral("viewer.desktop"));
    // The database gives text/html for ".htm". No list names that type, so the search goes on to
    // text/plain, while the description stays that of HTML.
    ASSERT_TRUE(FindOpenCommand(QStringLiteral(".htm"), kPath, m_description, m_command));
    EXPECT_EQ(m_description, QStringLiteral("HTML document"));
    EXPECT_EQ(m_command.first(), QStringLiteral("view"));

    m_desktop.AddApplication(QStringLiteral("browser.desktop"), QStringLiteral("Browser"), QStringLiteral("browse %u"));
    // Now both types have a default, and the type's own must win over its ancestor's.
    m_desktop.SetDefault(QStringLiteral("text/html"), QStringLiteral("browser.desktop"));
    ASSERT_TRUE(FindOpenCommand(QStringLiteral(".htm"), kPath, m_description, m_command));
    EXPECT_EQ(m_command.first(), QStringLiteral("browse"));
}

TEST_F(FileTypesTest, TheFirstInstalledRunnableApplicationOfTheListWins)
{
    m_desktop.AddApplication(
        QStringLiteral("office/writer.desktop"), QStringLiteral("Writer"), QStringLiteral("writer %f"));
    QDir().mkpath(m_desktop.ApplicationsFolder());
    // Written by hand because AddApplication has no way to give a TryExec.
    QFile broken(QDir(m_desktop.ApplicationsFolder()).filePath(QStringLiteral("broken.desktop")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[Desktop Entry]\nType=Application\nTryExec=/no/such/program\nExec=broken %f\n");
    broken.close();
    // The first id has no file, the second has one whose TryExec fails, and the third reaches
    // "office/writer.desktop" through its joined name.
    m_desktop.SetDefault(
        QStringLiteral("application/msword"), QStringLiteral("missing.desktop;broken.desktop;office-writer.desktop"));
    ASSERT_TRUE(FindOpenCommand(QStringLiteral(".doc"), kPath, m_description, m_command));
    EXPECT_EQ(m_command, (QStringList { QStringLiteral("writer"), kPath }));
    EXPECT_FALSE(m_description.isEmpty());
}

TEST_F(FileTypesTest, AnUnknownExtensionIsNotFound)
{
    m_desktop.AddApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("view %f"));
    // This default would catch every file if the general type were accepted, either as the result
    // for an unknown extension or as an ancestor of a known type.
    m_desktop.SetDefault(QStringLiteral("application/octet-stream"), QStringLiteral("viewer.desktop"));
    EXPECT_FALSE(FindOpenCommand(QStringLiteral(".no-such-extension"), kPath, m_description, m_command));
    EXPECT_FALSE(FindOpenCommand(QStringLiteral(".wk4"), kPath, m_description, m_command));
}

} // namespace file_types_test
