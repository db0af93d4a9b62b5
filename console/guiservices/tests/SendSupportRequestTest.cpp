// The support mail reaches a recording "xdg-email" with the configuration
// file attached.

#include "console/guiservices/SendSupportRequest.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/settings/CResellerConfig.h"
#include "platform/desktop/ProcessOpener.h"
#include "platform/mail/XdgEmailClient.h"
#include "testing/EnvironmentOverride.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace send_support_request_test {

using namespace tw;

// Sends run against a recording mail program and a private temporary folder, so the tests can read
// the exact arguments and the attached file. The members are declared in the order they depend on
// each other: the folder and environment come before the program that uses both, the registration
// after the objects it points to.
class SendSupportRequestTest : public testing::Test {
protected:
    SendSupportRequestTest() { m_environment.set("TMPDIR", m_folder.makeFolder("tmp")); }

    bool Send(const std::string& support)
    {
        // The support address reaches the code under test through the #SUPPORT line of a
        // configuration file in the program folder, not as a direct argument.
        m_folder.write("program/Configuration.cfg", "#PRODUCT Tarnwell Console\r\n#SUPPORT " + support + "\r\n");
        settings::CResellerConfig branding(QString::fromStdString(m_folder.file("program/")), m_boxes);
        EXPECT_TRUE(branding.Initialise());
        return SendSupportRequest(m_client, m_boxes, branding);
    }

    std::vector<std::string> Recorded() const
    {
        // The mail program runs on its own, so its arguments may appear some time after Send
        // returns; the wait is bounded at ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_mailer.recorded(); }, 10000));
        return m_mailer.arguments();
    }

    // The file the mail program got after "--attach" when it is "My
    // Configuration.txt" in a folder of its own in the temporary folder;
    // empty otherwise.
    QString Attachment()
    {
        const std::vector<std::string> arguments = Recorded();
        const auto at = std::find(arguments.begin(), arguments.end(), "--attach");
        if (at == arguments.end() || at + 1 == arguments.end())
            return {};
        const QFileInfo file(QString::fromStdString(*(at + 1)));
        // Going up two levels from the file must lead to the temporary folder, which means exactly
        // one folder lies between them.
        const bool placed = file.fileName() == QStringLiteral("My Configuration.txt")
            && QFileInfo(file.absolutePath()).absolutePath() == m_folders.GetTempFolder();
        return placed ? file.filePath() : QString();
    }

    testsupport::TempFolder m_folder { "tw-support" };
    testsupport::EnvironmentOverride m_environment;
    testsupport::RecordingProgram m_mailer { m_folder, m_environment, "xdg-email" };
    CProgramFolders m_folders;
    tw::test::RecordedBoxes m_boxes;
    ServiceRootRegistration m_root { { .programFolders = &m_folders, .messageBoxes = &m_boxes } };
    desktop::ProcessOpener m_opener;
    mail::XdgEmailClient m_client { m_opener };
};

TEST_F(SendSupportRequestTest, TheConfigurationGoesToTheSupportAddress)
{
    ASSERT_TRUE(Send("help@acme.example"));
    const std::vector<std::string> arguments = Recorded();
    ASSERT_GE(arguments.size(), 5u);
    EXPECT_EQ(arguments[1], "--subject");
    EXPECT_EQ(arguments[2], "Support Request");
    // Attachment() is empty for a wrong name or place, so this comparison checks both as well as
    // the order: option, file, then the recipient last.
    EXPECT_EQ(std::vector<std::string>(arguments.end() - 3, arguments.end()),
        (std::vector<std::string> { "--attach", Attachment().toStdString(), "help@acme.example" }));
    EXPECT_TRUE(m_boxes.boxes().isEmpty());

    QFile file(Attachment());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark that survived decoding would make the first line non-empty and spoil the
    // comparison below.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 4),
        (QStringList { QString(), QStringLiteral("Host Computer"), QStringLiteral("============="), QString() }));
    const qsizetype modules = lines.indexOf(QStringLiteral("Executable / DLL's."));
    // indexOf gives -1 when the heading is missing, so this one check covers both absence and a
    // place inside the first lines.
    ASSERT_GT(modules, 4);
    EXPECT_EQ(lines.at(modules + 1), QStringLiteral("==================="));
    // The test program itself is one of the loaded modules.
    EXPECT_TRUE(lines.contains(QStringLiteral("  ") + QCoreApplication::applicationFilePath()));
}

TEST_F(SendSupportRequestTest, AnEmptySupportAddressLeavesTheRecipientToTheUser)
{
    ASSERT_TRUE(Send(""));
    // With no address nothing follows the attachment, so it is the last argument.
    EXPECT_EQ(Recorded().back(), Attachment().toStdString());
}

} // namespace send_support_request_test
