#include "agentlibs/support/smtp/QuenraSmtp.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Sanitizers.h"
#include "platform/mail/tests/SmtpListener.h"
#include "platform/tls/tests/CurlCopyFailure.h"
#include "testing/LimitedChild.h"
#include "testing/Loopback.h"
#include "testing/SharedLibrary.h"

namespace quenra_smtp_test {

// A mail address whose copies fail.
constexpr const char* kFull = tw::testsupport::kUncopiableText;

class QuenraSmtpTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.isLoaded()) << m_library.error(); }
    using Text = int (*)(const char*);

    // The module's sequence of calls; the error entries of SMTPSendMail.
    int Send(const std::string& host, const std::string& to, const std::string& cc, const std::string& bcc,
        const std::string& subject, const std::string& body, std::vector<std::string>& errors,
        const std::string& from = "agent@example.com")
    {
        m_library.entry<int (*)()>("SMTPInit")();
        m_library.entry<int (*)(const char*, const char*)>("SMTPFrom")("", from.c_str());
        m_library.entry<Text>("SMTPTo")(to.c_str());
        m_library.entry<Text>("SMTPCc")(cc.c_str());
        m_library.entry<Text>("SMTPBcc")(bcc.c_str());
        m_library.entry<Text>("SMTPSubject")(subject.c_str());
        m_library.entry<Text>("SMTPBody")(body.c_str());
        m_library.entry<int (*)(const char*, int)>("SMTPConnect")(host.c_str(), 25);
        char* list = nullptr;
        const int result = m_library.entry<int (*)(char**)>("SMTPSendMail")(&list);
        errors.clear();
        for (const char* at = list; at != nullptr && *at != '\0'; at += errors.back().size() + 1)
            errors.emplace_back(at);
        m_library.entry<void (*)(char*)>("SMTPFreeString")(list);
        return result;
    }

    const tw::testsupport::SharedLibrary m_library { QUENRA_SMTP_LIBRARY };
};

TEST_F(QuenraSmtpTest, SendsOneMailToEveryRecipient)
{
    tw::testsupport::SmtpListener server;
    std::vector<std::string> errors;
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(Send(host,
                  "a@example.com\x7F"
                  "b@example.com",
                  "", "c@example.com", "Report", "one\x7F.dot\x7Flast", errors),
        1);
    server.Finish();
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(server.mails.size(), 1u);
    const auto& mail = server.mails.front();
    EXPECT_EQ(mail.from, "<agent@example.com>");
    EXPECT_EQ(mail.recipients, (std::vector<std::string> { "<a@example.com>", "<b@example.com>", "<c@example.com>" }));
    EXPECT_NE(mail.data.find("To: a@example.com, b@example.com\n"), std::string::npos) << mail.data;
    EXPECT_EQ(mail.data.find("Cc:"), std::string::npos);
    EXPECT_EQ(mail.data.find("c@example.com"), std::string::npos) << "blind copies stay out of the headers";
    EXPECT_NE(mail.data.find("Subject: Report\n"), std::string::npos);
    EXPECT_NE(mail.data.find("\n\none\n..dot\nlast\n"), std::string::npos) << mail.data;
    EXPECT_TRUE(mail.user.empty()) << "no credentials, no authentication";
}

// The alarm scripts hand the credentials in the host text; a server that
// cannot make the channel private gets none of them.
TEST_F(QuenraSmtpTest, CredentialsInTheHostTextNeedStartTls)
{
    tw::testsupport::SmtpListener server;
    std::vector<std::string> errors;
    EXPECT_EQ(Send(server.host() + " :@: ops :@: se\"cr:@:et", "a@example.com", "", "", "Hi", "x", errors), 0);
    server.Finish();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors.front().empty());
    EXPECT_EQ(errors.front().find("cr:@:et"), std::string::npos);
    ASSERT_EQ(server.mails.size(), 1u);
    EXPECT_TRUE(server.mails.front().user.empty());
    EXPECT_TRUE(server.mails.front().password.empty());
    EXPECT_TRUE(server.mails.front().recipients.empty());
}

TEST_F(QuenraSmtpTest, RefusesWhatWouldChangeTheHeaders)
{
    std::vector<std::string> errors;
    EXPECT_EQ(Send("127.0.0.1", "a@example.com", "", "", "Hi\r\nBcc: x@example.com", "", errors), 0);
    EXPECT_EQ(errors, std::vector<std::string> { "Line ends are not allowed in the subject" });
    EXPECT_EQ(Send("127.0.0.1", "", "", "", "Hi", "", errors), 0);
    EXPECT_EQ(errors, std::vector<std::string> { "No recipients" });
}

TEST_F(QuenraSmtpTest, AServerThatIsNotThereIsAnError)
{
    std::vector<std::string> errors;
    EXPECT_EQ(Send("127.0.0.1:1", "a@example.com", "", "", "Hi", "", errors), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors.front().empty());
}

// A body memory cannot hold as the mail's lines fails the send with that
// reason, and no mail goes without it, where the allocation failure was
// thrown out of the export and ended the calling process.
TEST_F(QuenraSmtpTest, ABodyMemoryCannotHoldFailsTheSend)
{
    if (tw::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where an allocation fails";
    const std::pair<const char*, std::string> bodies[] = {
        { "body lines between 0x7F bytes", std::string(4 << 20, '\x7F') },
        { "line breaks inside a body line", std::string(4 << 20, '\n') },
    };
    for (const auto& [what, body] : bodies) {
        SCOPED_TRACE(what);
        const std::optional<bool> failed = tw::testsupport::RunsWithAddressSpaceLimit(48 << 20, [&] {
            std::vector<std::string> errors;
            return Send("127.0.0.1:1", "a@example.com", "", "", "Hi", body, errors) == 0
                && errors == std::vector<std::string> { "Out of memory" };
        });
        EXPECT_EQ(failed, std::optional<bool>(true));
    }
}

// A part libcurl has no memory to copy fails the send with that reason and
// no mail goes: a recipient it could not add to its list was left out, the
// recipients before it with it, and a sender it could not copy became the
// empty one, each mail sent and reported as sent.
TEST_F(QuenraSmtpTest, APartTheMailLibraryCannotCopyFailsTheSend)
{
    struct Case {
        const char* what;
        std::string from;
        std::string bcc;
    };
    const Case cases[] = {
        { "a blind copy between two others", "agent@example.com",
            "a@example.com\x7F"
            "full@example.com\x7F"
            "b@example.com" },
        { "the sender's address", kFull, "a@example.com" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        tw::testsupport::SmtpListener server;
        const std::optional<bool> failed
            = tw::testsupport::RunsInLimitedChild(tw::testsupport::RestartCurlWithFailingCopies, [&] {
                  std::vector<std::string> errors;
                  return Send(server.host(), "", "", each.bcc, "Hi", "x", errors, each.from) == 0
                      && errors == std::vector<std::string> { "Out of memory" };
              });
        // The listener waits for one conversation: this empty one ends it
        // where the child had none.
        const tw::UniqueFd last = tw::testsupport::connectLoopback(server.port());
        ::shutdown(last.get(), SHUT_WR);
        server.Finish();
        EXPECT_EQ(failed, std::optional<bool>(true));
        ASSERT_EQ(server.mails.size(), 1u);
        EXPECT_EQ(server.mails.front().from, "");
        EXPECT_EQ(server.mails.front().recipients, std::vector<std::string> {});
    }
}

} // namespace quenra_smtp_test
