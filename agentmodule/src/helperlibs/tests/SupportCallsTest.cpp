/*
 * Covers three libraries with plain jobs: sending mail, reading a web page and listing open files.
 * Mail and pages go to servers that the tests run themselves, so what arrives can be compared with
 * what was given. Mail and open files use library objects kept by the fixture, while a page read
 * gets the loader and loads its library for the call. The last test hides all three.
 */
#include "agentmodule/src/helperlibs/SupportCalls.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "agentlibs/support/web/tests/HttpServer.h"
#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "platform/mail/tests/SmtpListener.h"

namespace support_calls_test {

using namespace tw::quenra;

using SupportCallsTest = helperlibs::testing::HelperLibrariesTest;

TEST_F(SupportCallsTest, MailGoesThroughTheLibrarysSequence)
{
    tw::testsupport::SmtpListener server;
    const auto sent = helperlibs::SmtpSendMail(m_libraries.smtp(), "Subject", "agent@example.com",
        "127.0.0.1:" + std::to_string(server.port()), { "a@example.com", "b@example.com" }, {}, {},
        { "line 1", "line 2" });
    server.Finish();
    EXPECT_TRUE(sent.result);
    EXPECT_TRUE(sent.errors.empty());
    ASSERT_EQ(server.mails.size(), 1u);
    const auto& mail = server.mails.front();
    // The addresses are given bare and reach the server in angle brackets.
    EXPECT_EQ(mail.recipients, (std::vector<std::string> { "<a@example.com>", "<b@example.com>" }));
    // The empty line ends the headers, so this finds the body at its very start, with each line
    // given ended by a line break.
    EXPECT_NE(mail.data.find("\n\nline 1\nline 2\n"), std::string::npos) << mail.data;
    const auto refused
        = helperlibs::SmtpSendMail(m_libraries.smtp(), "S", "agent@example.com", "127.0.0.1", {}, {}, {}, {});
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.errors, std::vector<std::string> { "No recipients" });
}

TEST_F(SupportCallsTest, PagesAreReadWithTheLibraryOfTheCall)
{
    tw::testsupport::HttpServer server;
    server.write("page.txt", "one\ntwo\n");
    ASSERT_TRUE(server.start());
    const auto page = helperlibs::ReadUrl(m_libraries.loader(), server.url("page.txt"));
    EXPECT_TRUE(page.result) << page.error;
    // Line breaks are removed, and the one at the end of the page opens no third line.
    EXPECT_EQ(page.lines, (std::vector<std::string> { "one", "two" }));
    const auto missing = helperlibs::ReadUrl(m_libraries.loader(), server.url("missing.txt"));
    EXPECT_FALSE(missing.result);
    // An answer from the server is still a failure when its status is an error.
    EXPECT_EQ(missing.error, "HTTP status 404");
}

TEST_F(SupportCallsTest, OpenFilesOfThisProcess)
{
    const auto files = helperlibs::AllOpen(m_libraries.openFiles(), helperlibs::OpenList::Files);
    EXPECT_TRUE(files.result);
    // The test program has files open itself, so its process number, followed by a tab, must be in
    // the list.
    EXPECT_NE(files.text.find(std::to_string(getpid()) + "\t"), std::string::npos);
    const auto windows = helperlibs::AllOpen(m_libraries.openFiles(), helperlibs::OpenList::Windows);
    EXPECT_TRUE(windows.result);
    // An empty list is a success here. Without the library the text is empty too, so only the
    // result tells the two apart.
    EXPECT_EQ(windows.text, "");
}

TEST_F(SupportCallsTest, MissingLibraries)
{
    HideLibraries();
    const auto sent = helperlibs::SmtpSendMail(m_libraries.smtp(), "S", "f", "h", { "a" }, {}, {}, {});
    EXPECT_FALSE(sent.result);
    EXPECT_EQ(sent.errors, std::vector<std::string> { "Cannot load library QUENRA_SMTP.dll" });
    const auto page = helperlibs::ReadUrl(m_libraries.loader(), "http://127.0.0.1:1/");
    EXPECT_FALSE(page.result);
    // A library loaded for the call reports the loader's reason after this prefix, while the kept
    // mail library above gives a fixed text. Loading fails first, so the address is not contacted.
    EXPECT_EQ(page.error.rfind("Loading QUENRA_Web.dll: ", 0), 0u) << page.error;
    const auto files = helperlibs::AllOpen(m_libraries.openFiles(), helperlibs::OpenList::Files);
    EXPECT_FALSE(files.result);
    EXPECT_EQ(files.text, "");
}

} // namespace support_calls_test
