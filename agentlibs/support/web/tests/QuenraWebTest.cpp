#include "agentlibs/support/web/QuenraWeb.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "agentlibs/support/web/tests/HttpServer.h"
#include "base/Sanitizers.h"
#include "platform/tls/tests/CurlCopyFailure.h"
#include "testing/EnvironmentOverride.h"
#include "testing/LimitedChild.h"
#include "testing/Loopback.h"
#include "testing/SharedLibrary.h"
#include "testing/TempFolder.h"

namespace quenra_web_test {

using namespace std::string_literals;
using ReadFunction = int (*)(const char*, char**, int*, char**);
using FreeText = void (*)(char*);

class QuenraWebTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
        readUrl = m_library.entry<ReadFunction>("WebReadURL");
        freeText = m_library.entry<FreeText>("WebFreeString");
        ASSERT_TRUE(readUrl && freeText);
    }

    struct Page {
        int result;
        std::vector<std::string> lines;
        std::string error;
    };
    Page Read(const std::string& url)
    {
        char* page = nullptr;
        char* error = nullptr;
        int count = -1;
        Page answer { readUrl(url.c_str(), &page, &count, &error), {}, error ? error : "" };
        for (const char* at = page; at != nullptr && static_cast<int>(answer.lines.size()) < count;
             at += answer.lines.back().size() + 1)
            answer.lines.emplace_back(at);
        freeText(page);
        freeText(error);
        return answer;
    }

    const tw::testsupport::SharedLibrary m_library { QUENRA_WEB_LIBRARY };
    ReadFunction readUrl = nullptr;
    FreeText freeText = nullptr;
};

TEST_F(QuenraWebTest, ReadsAPageAsLines)
{
    tw::testsupport::HttpServer server;
    server.write("page.txt", "first\r\n\nthird\nlast without end");
    ASSERT_TRUE(server.start());
    const Page page = Read(server.url("page.txt"));
    EXPECT_EQ(page.result, 1) << page.error;
    EXPECT_EQ(page.lines, (std::vector<std::string> { "first", "", "third", "last without end" }));
    EXPECT_EQ(page.error, "");
    server.write("empty.txt", "");
    EXPECT_TRUE(Read(server.url("empty.txt")).lines.empty());
}

TEST_F(QuenraWebTest, FailuresCarryTheirReason)
{
    tw::testsupport::HttpServer server;
    ASSERT_TRUE(server.start());
    const Page missing = Read(server.url("missing.txt"));
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.error, "HTTP status 404");
    EXPECT_TRUE(missing.lines.empty());
    const Page file = Read("file:///etc/hostname");
    EXPECT_EQ(file.result, 0);
    EXPECT_FALSE(file.error.empty());
    const Page closed = Read("http://127.0.0.1:1/");
    EXPECT_EQ(closed.result, 0);
    EXPECT_FALSE(closed.error.empty());
    freeText(nullptr);
}

// An https page is read only from a server whose certificate is trusted
// (OpenSSL's $SSL_CERT_FILE names the certificates to trust, the system's
// otherwise) and names the host of the address; else the reason says what
// was wrong with the certificate.
TEST_F(QuenraWebTest, HttpsReadsCheckTheServersCertificate)
{
    struct Case {
        const char* what;
        const char* names; // the certificate's subjectAltName
        bool trusted; // $SSL_CERT_FILE names the server's certificate
        const char* reason; // part of the failure's reason; nullptr: the page is read
    };
    const Case cases[] = {
        { "a trusted certificate for the host", "IP:127.0.0.1", true, nullptr },
        { "a certificate nothing here trusts", "IP:127.0.0.1", false, "certificate" },
        { "a trusted certificate for another host", "DNS:elsewhere.invalid", true, "host name" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        tw::testsupport::HttpServer server(each.names);
        server.write("page.txt", "secure\n");
        ASSERT_TRUE(server.start());
        tw::testsupport::EnvironmentOverride environment;
        if (each.trusted)
            environment.set("SSL_CERT_FILE", server.certificateFile());
        else
            environment.unset("SSL_CERT_FILE");
        const Page page = Read(server.url("page.txt"));
        if (each.reason == nullptr) {
            EXPECT_EQ(page.result, 1) << page.error;
            EXPECT_EQ(page.lines, std::vector<std::string> { "secure" });
        } else {
            EXPECT_EQ(page.result, 0);
            EXPECT_NE(page.error.find(each.reason), std::string::npos) << page.error;
            EXPECT_TRUE(page.lines.empty());
        }
    }
}

// Certificates to trust that libcurl cannot take (no memory for its copy of
// the file's name) fail the read: the read went on trusting libcurl's own
// bundle in place of the file named.
TEST_F(QuenraWebTest, CertificatesToTrustThatCannotBeSetFailTheRead)
{
    tw::testsupport::HttpServer server("IP:127.0.0.1");
    server.write("page.txt", "secure\n");
    ASSERT_TRUE(server.start());
    const tw::testsupport::TempFolder folder;
    const std::string trusted = folder.file(std::string(tw::testsupport::kUncopiableText) + ".pem");
    std::filesystem::copy_file(server.certificateFile(), trusted);
    tw::testsupport::EnvironmentOverride environment;
    environment.set("SSL_CERT_FILE", trusted);
    const std::optional<bool> failed
        = tw::testsupport::RunsInLimitedChild(tw::testsupport::RestartCurlWithFailingCopies, [&] {
              const Page page = Read(server.url("page.txt"));
              return page.result == 0 && page.error == "The certificates to trust cannot be used: Out of memory"
                  && page.lines.empty();
          });
    EXPECT_EQ(failed, std::optional<bool>(true));
}

// A server whose system takes the connection but which never answers ends
// the read with a reason instead of holding the script for ever.
TEST_F(QuenraWebTest, AServerThatNeverAnswersEndsTheRead)
{
    tw::testsupport::ListeningSocket listener = tw::testsupport::listenLoopback();
    ASSERT_TRUE(listener.socket.isValid());
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port) + "/page.txt";
    auto read = std::async(std::launch::async, [&] { return Read(url); });
    const bool ended = read.wait_for(std::chrono::minutes(3)) == std::future_status::ready;
    // Closing the listener resets the connection it kept, so a read still
    // waiting ends now.
    listener.socket.reset();
    const Page page = read.get();
    EXPECT_TRUE(ended) << "the read waits for an answer for ever";
    EXPECT_EQ(page.result, 0);
    EXPECT_FALSE(page.error.empty());
}

// A page memory cannot hold, or one of line feeds that is small to fetch but
// becomes one string per line, fails with its reason instead of throwing
// into the caller's C.
TEST_F(QuenraWebTest, APageTooLargeForMemoryIsAFailureWithItsReason)
{
    if (tw::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where an allocation fails";
    struct Case {
        const char* what;
        std::string body;
        const char* reason; // the failure's reason; nullptr: any
    };
    const Case cases[] = {
        { "a page larger than memory", std::string(64 << 20, 'x'), nullptr },
        { "too many lines for memory", std::string(8 << 20, '\n'), "Out of memory" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        tw::testsupport::HttpServer server;
        server.write("large.txt", each.body);
        ASSERT_TRUE(server.start());
        const std::optional<bool> failed = tw::testsupport::RunsWithAddressSpaceLimit(48 << 20, [&] {
            const Page page = Read(server.url("large.txt"));
            const bool reasonGiven = each.reason ? page.error == each.reason : !page.error.empty();
            return page.result == 0 && reasonGiven && page.lines.empty();
        });
        EXPECT_EQ(failed, std::optional<bool>(true));
    }
}

} // namespace quenra_web_test
