// Browsing hands the address to xdg-open as one argument, whatever it holds,
// and a web address the console was given only when it is one; the scripts
// on PATH record what they were given.

#include "console/core/ExternalBrowsing.h"
#include "console/core/tests/LogCapture.h"

#include "platform/desktop/ProcessOpener.h"
#include "platform/desktop/tests/RecordedOpener.h"
#include "platform/registry/Registry.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw {
namespace external_browsing_test {

class ExternalBrowsingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder.file("bin"));
        m_environment.set("PATH", m_folder.file("bin") + ":/usr/bin:/bin");
    }

    // A program on PATH that writes its argument count and arguments, one a line.
    void RecordingViewer()
    {
        const std::string script = m_folder.file("bin/xdg-open");
        m_folder.write("bin/xdg-open",
            "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + m_folder.file("record.tmp") + "'\nmv '"
                + m_folder.file("record.tmp") + "' '" + m_folder.file("record") + "'\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // What the viewer recorded; it runs on its own, so the test waits for it.
    std::string Record()
    {
        const std::string path = m_folder.file("record");
        QElapsedTimer waited;
        waited.start();
        while (!std::filesystem::exists(path) && waited.elapsed() < 30000)
            QThread::msleep(10);
        return std::filesystem::exists(path) ? m_folder.read("record") : std::string("<nothing>");
    }

    testsupport::TempFolder m_folder;
    testsupport::EnvironmentOverride m_environment;
    test::LogCapture m_log;
    desktop::ProcessOpener m_opener;
};

TEST_F(ExternalBrowsingTest, TheAddressReachesTheViewerAsOneArgument)
{
    RecordingViewer();
    const QString page = QString::fromStdString(m_folder.file("my \"quoted\" page's $HOME.htm"));
    ASSERT_TRUE(BrowseHtmlFile(m_opener, page));
    EXPECT_EQ(Record(), "1\n" + page.toStdString() + "\n");

    const auto entries = m_log.WithTitle(QStringLiteral("Browsing %1...").arg(page));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetStatusCode(), 0);
    EXPECT_EQ(entries[0]->GetLines(), QStringList { QStringLiteral("xdg-open ") + page });
}

TEST_F(ExternalBrowsingTest, WithoutAViewerTheEntryIsAnError)
{
    m_environment.set("PATH", m_folder.file("bin"));
    ASSERT_FALSE(BrowseHtmlFile(m_opener, QStringLiteral("https://example.org/")));
    const auto entries = m_log.WithTitle(QStringLiteral("Browsing https://example.org/..."));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetStatusCode(), 1);
    ASSERT_EQ(entries[0]->GetLines().size(), 2);
    EXPECT_TRUE(entries[0]->GetLines()[1].startsWith(QStringLiteral("Error 2 - ")))
        << entries[0]->GetLines()[1].toStdString();
}

TEST_F(ExternalBrowsingTest, TheOpenerGetsXdgOpenAndTheAddressAndItsFailureIsLogged)
{
    desktop::test::RecordedOpener opener;
    opener.FailNext(EACCES);
    EXPECT_FALSE(BrowseHtmlFile(opener, QStringLiteral("/tmp/a page.htm")));
    EXPECT_TRUE(BrowseHtmlFile(opener, QStringLiteral("https://example.org/")));
    EXPECT_EQ(opener.commands(),
        (QList<QStringList> { { QStringLiteral("xdg-open"), QStringLiteral("/tmp/a page.htm") },
            { QStringLiteral("xdg-open"), QStringLiteral("https://example.org/") } }));
    const auto failed = m_log.WithTitle(QStringLiteral("Browsing /tmp/a page.htm..."));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]->GetStatusCode(), 1);
    EXPECT_EQ(failed[0]->GetLines().value(1), QStringLiteral("Error 13 - Permission denied."));
}

// The branding's home page opens in the browser only as a web address: a
// path or another scheme would have the opener start whatever the desktop
// runs for it (a desktop entry, a script), and a "-" first reads as one of
// its options.
TEST_F(ExternalBrowsingTest, OnlyAWebAddressIsBrowsedAsOne)
{
    const struct {
        const char* address;
        const char* opened; // nullptr: not opened
    } cases[] = {
        { "https://www.tarnwell.example", "https://www.tarnwell.example" },
        { "HTTP://Example.org/a b?q=1#top", "http://example.org/a%20b?q=1#top" },
        { "  https://example.org/caf\xC3\xA9 ", "https://example.org/caf%C3%A9" },
        { "file:///usr/share/applications/run.desktop", nullptr },
        { "/usr/share/applications/run.desktop", nullptr },
        { "javascript:alert(1)", nullptr },
        { "--manual", nullptr },
        { "-https://example.org/", nullptr },
        { "https:///no-host", nullptr },
        { "www.example.org", nullptr },
    };
    for (const auto& c : cases) {
        desktop::test::RecordedOpener opener;
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(BrowseWebAddress(opener, address), c.opened != nullptr) << c.address;
        const QList<QStringList> expected = c.opened != nullptr
            ? QList<QStringList> { { QStringLiteral("xdg-open"), QString::fromUtf8(c.opened) } }
            : QList<QStringList> {};
        EXPECT_EQ(opener.commands(), expected) << c.address;
        if (c.opened == nullptr) {
            const auto refused = m_log.WithTitle(QStringLiteral("Browsing %1...").arg(address));
            ASSERT_EQ(refused.size(), 1u) << c.address;
            EXPECT_EQ(refused[0]->GetStatusCode(), 1) << c.address;
        }
    }
}

TEST_F(ExternalBrowsingTest, ARegistryDefaultValueIsReadUpTo260Characters)
{
    const registry::Registry root(m_folder.file("registry"));
    std::filesystem::create_directories(m_folder.file("registry"));
    ASSERT_TRUE(root.createKey(".htm").isOk());
    ASSERT_TRUE(root.setString(".htm", "", std::string(300, 'h')).isOk());
    QString value;
    EXPECT_EQ(ReadRegistryDefault(root, QStringLiteral(".htm"), value), 0);
    EXPECT_EQ(value, QString(260, QLatin1Char('h')));
    EXPECT_EQ(ReadRegistryDefault(root, QStringLiteral("missing"), value), 2);
}

} // namespace external_browsing_test
} // namespace tw
