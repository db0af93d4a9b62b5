/*
 * Checks both ends of a send: the reasons Send() returns and what a loopback SmtpListener
 * recorded. Message() gives a complete mail that the tests alter, and SentMail() covers the case
 * of one plain conversation that must succeed. The order is send, Finish(), then `mails`, because
 * the listener's thread fills that vector until it is joined. A listener must be told how many
 * conversations to expect: with fewer clients Finish() waits for its time limit, with more the
 * later sends find nobody to answer. The last test checks the reading of host texts alone, without
 * a server.
 */
#include "platform/mail/SmtpSender.h"

#include "platform/codec/HexDigits.h"
#include "platform/mail/tests/SmtpListener.h"
#include "platform/tls/tests/CurlCopyFailure.h"
#include "testing/EnvironmentOverride.h"
#include "testing/LimitedChild.h"
#include "testing/Loopback.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <new>
#include <optional>
#include <string>

#include <sys/socket.h>

namespace smtp_sender_test {

using tw::mail::SmtpMessage;
using tw::mail::SmtpSender;
using tw::mail::SmtpServer;
using tw::testsupport::SmtpListener;

// Several tests rely on the odd entries: the empty recipient must be skipped, ".dot" needs a
// stuffed dot, and the empty last line must still arrive as a line.
SmtpMessage Message()
{
    SmtpMessage message;
    message.fromName = "Console";
    message.fromAddress = "console@example.test";
    message.to = { "a@example.test", "", "b@example.test" };
    message.cc = { "c@example.test" };
    message.bcc = { "d@example.test" };
    message.subject = "Disk";
    message.body = { "one", ".dot", "" };
    return message;
}

// Sends the message to a listener of its own and gives what that server
// took; a failed send, or other than one conversation, fails the test.
SmtpListener::Mail SentMail(const SmtpMessage& message)
{
    // Default options: no STARTTLS, one conversation, on 127.0.0.1.
    SmtpListener server;
    const auto failures = SmtpSender({ .host = server.host() }).Send(message);
    server.Finish();
    // The streamed text is evaluated just when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(server.mails.size(), 1u);
    // EXPECT_EQ does not leave the function, so an empty list must be handled here; the caller
    // then compares with an empty Mail.
    return server.mails.empty() ? SmtpListener::Mail {} : server.mails.front();
}

TEST(SmtpSenderTest, OneMailReachesEveryRecipientWithBlindCopiesOnlyInTheEnvelope)
{
    const SmtpListener::Mail mail = SentMail(Message());
    EXPECT_EQ(mail.from, "<console@example.test>");
    // The envelope order is recipients, copies, blind copies, with the empty entry gone.
    EXPECT_EQ(mail.recipients,
        (std::vector<std::string> { "<a@example.test>", "<b@example.test>", "<c@example.test>", "<d@example.test>" }));
    EXPECT_NE(mail.data.find("From: Console <console@example.test>\n"), std::string::npos) << mail.data;
    EXPECT_NE(
        mail.data.find("To: a@example.test, b@example.test\nCc: c@example.test\nSubject: Disk\n"), std::string::npos)
        << mail.data;
    // The blind copy's address was in the envelope above and may appear nowhere in the message,
    // headers included.
    EXPECT_EQ(mail.data.find("d@example.test"), std::string::npos);
    // The first "\n\n" is the blank line that ends the headers. ".dot" arrives as "..dot" because
    // the listener keeps stuffed dots, and the closing "\n\n" is the empty third body line.
    EXPECT_NE(mail.data.find("\n\none\n..dot\n\n"), std::string::npos) << mail.data;
    EXPECT_FALSE(mail.privateChannel);
    EXPECT_TRUE(mail.user.empty());
}

TEST(SmtpSenderTest, AnIpv6ServerIsReachedByItsAddressWithOrWithoutBrackets)
{
    // One conversation for each of the two sends below.
    SmtpListener server({ .conversations = 2, .ipv6 = true });
    if (!server.listening())
        GTEST_SKIP() << "this machine has no ::1";
    const std::string port = std::to_string(server.port());
    // Without brackets a port cannot follow the address, since its colon would read as part of it,
    // so it goes into `port`. The bracketed form carries the port itself and the default of 25 is
    // not used.
    const auto bare = SmtpSender({ .host = "::1", .port = server.port() }).Send(Message());
    const auto bracketed = SmtpSender({ .host = "[::1]:" + port }).Send(Message());
    server.Finish();
    EXPECT_TRUE(bare.empty()) << bare.front();
    EXPECT_TRUE(bracketed.empty()) << bracketed.front();
    ASSERT_EQ(server.mails.size(), 2u);
    EXPECT_EQ(server.mails[0].from, "<console@example.test>");
    EXPECT_EQ(server.mails[1].from, "<console@example.test>");
}

TEST(SmtpSenderTest, LineBreaksInsideABodyLineCannotEndTheMessage)
{
    SmtpMessage message = Message();
    // The three entries hold LF, CR and CR LF as line breaks, each with a lone "." between two of
    // them, which unstuffed would end the message and turn the rest into commands.
    message.body = { "first\n.\nRSET", "cr\r.\rlf", "crlf\r\n.\r\nend", "last" };
    const std::string data = SentMail(message).data;
    // "cr\r.\rlf" must come out as the lines "cr", ".." and "lf". The listener keeps a CR that is
    // not before an LF, so one passed through unchanged would break the match. RSET has to arrive
    // as text.
    EXPECT_NE(data.find("\n\nfirst\n..\nRSET\ncr\n..\nlf\ncrlf\n..\nend\nlast\n"), std::string::npos) << data;
}

// Header fields are ASCII: other texts go as UTF-8 encoded words, folded
// between words, and a display name with a separator goes quoted, so a
// comma in it does not make two senders.
TEST(SmtpSenderTest, SubjectsAndSenderNamesReachTheServerInTheirHeaderForms)
{
    struct Case {
        const char* name;
        const char* subject;
        const char* from;
        const char* subjectLine;
    };
    // Besides plain and encoded texts, the table covers a quoted name whose quotes and backslashes
    // get a backslash, and an empty subject, which still gives a "Subject: " line. The last
    // subject repeats the same six bytes ten times: seven repeats (42 bytes, 56 base64 characters)
    // fill the first encoded word, the other three go into a second one on a continuation line
    // that starts with a blank.
    const Case cases[] = {
        { "Console", "Disk", "From: Console <console@example.test>\n", "Subject: Disk\n" },
        { "J\xC3\xB6rg M\xC3\xBCller",
            "Plattenplatz knapp: Gr\xC3\xBC\xC3\x9F"
            "e",
            "From: =?UTF-8?B?SsO2cmcgTcO8bGxlcg==?= <console@example.test>\n",
            "Subject: =?UTF-8?B?UGxhdHRlbnBsYXR6IGtuYXBwOiBHcsO8w59l?=\n" },
        { "Ops, Team", "", "From: \"Ops, Team\" <console@example.test>\n", "Subject: \n" },
        { "A \"B\" \\C.", "Disk", "From: \"A \\\"B\\\" \\\\C.\" <console@example.test>\n", "Subject: Disk\n" },
        { "Console",
            "\xE8\xAD\xA6\xE5\xA0\xB1\xE8\xAD\xA6\xE5\xA0\xB1\xE8\xAD\xA6\xE5\xA0\xB1\xE8\xAD\xA6\xE5\xA0\xB1"
            "\xE8\xAD\xA6\xE5\xA0\xB1\xE8\xAD\xA6\xE5\xA0\xB1\xE8\xAD\xA6\xE5\xA0\xB1\xE8\xAD\xA6\xE5\xA0\xB1"
            "\xE8\xAD\xA6\xE5\xA0\xB1\xE8\xAD\xA6\xE5\xA0\xB1",
            "From: Console <console@example.test>\n",
            "Subject: =?UTF-8?B?6K2m5aCx6K2m5aCx6K2m5aCx6K2m5aCx6K2m5aCx6K2m5aCx6K2m5aCx?=\n"
            " =?UTF-8?B?6K2m5aCx6K2m5aCx6K2m5aCx?=\n" },
    };
    // Sized from the table, so a new case needs no change here.
    SmtpListener server({ .conversations = static_cast<int>(std::size(cases)) });
    for (const Case& each : cases) {
        SmtpMessage message = Message();
        message.fromName = each.name;
        message.subject = each.subject;
        const auto failures = SmtpSender({ .host = server.host() }).Send(message);
        EXPECT_TRUE(failures.empty()) << failures.front();
    }
    server.Finish();
    // ASSERT, because the loop below indexes `mails` by case. Entry i belongs to case i: the sends
    // run one after another and the listener appends in that order.
    ASSERT_EQ(server.mails.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& data = server.mails[i].data;
        EXPECT_NE(data.find(cases[i].from), std::string::npos) << data;
        EXPECT_NE(data.find(cases[i].subjectLine), std::string::npos) << data;
        // The head ends at the first blank line. The test c > 0 rejects bytes from 0x80 up where
        // char is signed, and c < 0x7F does so where it is unsigned.
        const std::string head = data.substr(0, data.find("\n\n"));
        EXPECT_TRUE(std::all_of(head.begin(), head.end(), [](char c) { return c > 0 && c < 0x7F; })) << head;
    }
}

// What a reader of the mail gets from a quoted-printable body as the
// listener took it off the wire: dots unstuffed, soft breaks joined,
// "=XX" turned back into bytes.
std::vector<std::string> DecodedBody(const std::string& body)
{
    // lines.back() is the line being put together; it starts empty so that the first bytes have a
    // place to go.
    std::vector<std::string> lines { "" };
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t end = body.find('\n', at);
        std::string line = body.substr(at, end - at);
        at = end + 1;
        // The stuffed dot was put on for the transfer, after the encoding, so it comes off first.
        if (line.starts_with(".."))
            line.erase(0, 1);
        // A "=" at the very end is a soft break: it is dropped and the next line continues the
        // same text.
        const bool soft = line.ends_with('=');
        if (soft)
            line.pop_back();
        for (std::size_t i = 0; i < line.size(); ++i) {
            // "=3D" gives 3 * 16 + 13 = 61, the "=" itself. The bound keeps the two digits inside
            // the line.
            if (line[i] == '=' && i + 2 < line.size()) {
                lines.back() += static_cast<char>(
                    tw::codec::hexDigitValue(line[i + 1]) * 16 + tw::codec::hexDigitValue(line[i + 2]));
                i += 2;
            } else {
                lines.back() += line[i];
            }
        }
        if (!soft)
            lines.emplace_back();
    }
    // The last hard break opened a line that nothing follows: "a\nb\n" would give "a", "b" and an
    // empty one.
    lines.pop_back();
    return lines;
}

// SMTP carries lines of at most 998 characters, and a mail that says no
// transfer encoding holds 7-bit text: a body of other text goes
// quoted-printable, and comes back as it was.
TEST(SmtpSenderTest, ABodyOfLongOrNonAsciiLinesGoesQuotedPrintableAndReadsBackAsSent)
{
    SmtpMessage message = Message();
    // Each line strains one rule: bytes outside ASCII, a lone dot, a length that needs many soft
    // breaks, a blank at the end, a "=" that must be escaped, an empty line, and a run of 81 dots,
    // where a continuation line can begin with a dot and need stuffing too.
    message.body = { "Gr\xC3\xBC\xC3\x9F"
                     "e aus K\xC3\xB6ln",
        ".", std::string(2000, 'x'), "blank at the end ", "a=b\tc", "", "." + std::string(80, '.'), "last" };
    const std::string data = SentMail(message).data;
    const std::size_t split = data.find("\n\n");
    ASSERT_NE(split, std::string::npos) << data;
    // split + 1 keeps the line end of the last header, so the field is found between two "\n" even
    // when it comes last.
    EXPECT_NE(data.substr(0, split + 1).find("\nContent-Transfer-Encoding: quoted-printable\n"), std::string::npos)
        << data;
    const std::string body = data.substr(split + 2);
    for (std::size_t at = 0, end = 0; at < body.size(); at = end + 1) {
        end = body.find('\n', at);
        const std::string line = body.substr(at, end - at);
        EXPECT_LE(line.size(), 77u) << line; // 76 and a stuffed dot
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c > 0 && c < 0x7F; })) << line;
        // A blank at the end of a line may be lost on the way, so quoted-printable has it encoded
        // or followed by a soft break.
        EXPECT_FALSE(line.ends_with(' ')) << line;
    }
    EXPECT_EQ(DecodedBody(body), message.body);
}

// An address may come with its owner's name, "Name <address>": the
// envelope takes the address, the header the name in its header form.
TEST(SmtpSenderTest, AnAddressWithANameGoesToItsAddressWithTheNameInTheHeader)
{
    SmtpMessage message = Message();
    message.fromAddress = "Console <console@example.test>";
    // With fromName empty, the name has to come from fromAddress.
    message.fromName.clear();
    message.to = { "Jane Doe <jane@example.test>", "J\xC3\xB6rg <joerg@example.test>" };
    message.cc = { "\"Ops, Team\" <ops@example.test>" };
    message.bcc.clear();
    const SmtpListener::Mail mail = SentMail(message);
    EXPECT_EQ(mail.from, "<console@example.test>");
    // Envelope entries hold the bare address in angle brackets; no name may reach the RCPT
    // command.
    EXPECT_EQ(mail.recipients,
        (std::vector<std::string> { "<jane@example.test>", "<joerg@example.test>", "<ops@example.test>" }));
    EXPECT_NE(mail.data.find("From: Console <console@example.test>\n"
                             "To: Jane Doe <jane@example.test>, =?UTF-8?B?SsO2cmc=?= <joerg@example.test>\n"
                             "Cc: \"Ops, Team\" <ops@example.test>\n"),
        std::string::npos)
        << mail.data;
}

TEST(SmtpSenderTest, WhatWouldChangeTheHeadersOrHasNoWhereToGoIsRefusedBeforeAnyTraffic)
{
    // `change` is a plain function pointer, which lambdas without captures convert to.
    struct Case {
        const char* what;
        void (*change)(SmtpServer&, SmtpMessage&);
        std::vector<std::string> failures;
    };
    // Each case spoils one thing in a message that is otherwise valid, so exactly one reason is
    // expected. The two parameter cases put a ">" into the address, which would close the
    // envelope's brackets and make the rest parameters of the command. A list holding just an
    // empty entry counts as no recipients.
    const Case cases[] = {
        { "subject", [](SmtpServer&, SmtpMessage& m) { m.subject = "Hi\r\nBcc: x@example.test"; },
            { "Line ends are not allowed in the subject" } },
        { "recipient", [](SmtpServer&, SmtpMessage& m) { m.cc.push_back("x@example.test>\r\nRCPT TO:<y"); },
            { "Line ends are not allowed in the copies" } },
        { "sender", [](SmtpServer&, SmtpMessage& m) { m.fromName = "A\nB"; },
            { "Line ends are not allowed in the sender" } },
        { "recipient's parameters",
            [](SmtpServer&, SmtpMessage& m) { m.to.push_back("x@example.test> NOTIFY=SUCCESS ORCPT=rfc822;y"); },
            { "Not an e-mail address in the recipients" } },
        { "sender's parameters", [](SmtpServer&, SmtpMessage& m) { m.fromAddress = "Ops <o@example.test> SIZE=1>"; },
            { "Not an e-mail address: the sender's address" } },
        { "host", [](SmtpServer& s, SmtpMessage&) { s.host.clear(); }, { "No SMTP server" } },
        { "nobody", [](SmtpServer&, SmtpMessage& m) { m.to = { "" }, m.cc.clear(), m.bcc.clear(); },
            { "No recipients" } },
    };
    for (const Case& each : cases) {
        // Nothing is expected to listen on port 1, so a case that got past the checks would come
        // back with libcurl's text in place of the reason in the table.
        SmtpServer server { .host = "127.0.0.1:1" };
        SmtpMessage message = Message();
        each.change(server, message);
        EXPECT_EQ(SmtpSender(server).Send(message), each.failures) << each.what;
    }
}

// The host goes into the URL libcurl reads: one that would make part of it
// a user name, a path, a query or a fragment is refused before any traffic,
// so the mail cannot go to the server named after the "@" or be sent with
// what follows the host; the loopback server gets only the mail sent to it
// by its own address.
TEST(SmtpSenderTest, AHostThatIsNoHostNameOrAddressIsRefused)
{
    // Serves a single conversation, which the last send of this test needs for itself.
    SmtpListener server;
    const std::string port = std::to_string(server.port());
    const std::string hosts[] = { "relay.example.test@127.0.0.1:" + port, "127.0.0.1:" + port + "/other",
        "127.0.0.1:" + port + "#x", "127.0.0.1:" + port + "?x", "127.0.0.1:" + port + "@relay", "127.0.0.1:x" + port,
        "[::1]@127.0.0.1:" + port, "[::1]:" + port + "/x", "127.0.0.1 :" + port, "127.0.0.1%2F:" + port };
    for (const std::string& host : hosts)
        ASSERT_EQ(SmtpSender({ .host = host }).Send(Message()),
            std::vector<std::string> { "Not a host name or address: the host" })
            << host;
    // Had a refused host reached the listener, its one conversation would be used up and this send
    // would fail.
    EXPECT_EQ(SmtpSender({ .host = server.host() }).Send(Message()), std::vector<std::string> {});
    server.Finish();
    EXPECT_EQ(server.mails.size(), 1u);
}

TEST(SmtpSenderTest, AServerThatIsNotThereGivesLibcurlsReason)
{
    // The wording is libcurl's and may differ between versions, so the test asks for one reason
    // that is not empty.
    const auto failures = SmtpSender({ .host = "127.0.0.1:1" }).Send(Message());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures.front().empty());
}

// A server that answers DATA and then takes no byte of the message: once
// the connection is full the send gives up rather than waiting for ever.
TEST(SmtpSenderTest, AServerThatStopsTakingTheMessageEndsTheSend)
{
    // Held in an optional so that the listener can be destroyed in the middle of the test, while
    // `message` and `sent` live on.
    std::optional<SmtpListener> server(std::in_place, SmtpListener::Options { .stallInData = true });
    // The body set below has 262144 lines of 79 characters, with CR LF about 21 million bytes.
    SmtpMessage message = Message();
    // Far more than the buffers of both ends of a loopback connection hold.
    message.body.assign(256 * 1024, std::string(79, 'x'));
    // `host` is copied out here, before the task starts, so the task does not touch the listener
    // that reset() destroys. `message` is taken by reference and must live until get() returns.
    auto sent = std::async(
        std::launch::async, [&, host = server->host()] { return SmtpSender({ .host = host }).Send(message); });
    // The result is kept and judged at the end: a failed check at this point would leave a send
    // waiting on a server still stalled.
    const bool ended = sent.wait_for(std::chrono::minutes(3)) == std::future_status::ready;
    // The server hangs up: a send still waiting ends now.
    server.reset();
    // Comes after reset(), or a send that hangs would block the test here as well.
    const auto failures = sent.get();
    EXPECT_TRUE(ended) << "the send waits for the server for ever";
    EXPECT_EQ(failures.size(), 1u);
}

TEST(SmtpSenderTest, CredentialsTravelAfterStartTlsToATrustedServer)
{
    SmtpListener server({ .startTls = true });
    // Without a certificate the listener serves nobody, and the send would fail for a reason that
    // has nothing to do with this test.
    ASSERT_FALSE(server.certificateFile().empty());
    // The quote, the backslashes and the blank in the password must arrive unchanged. The
    // listener's certificate signs itself, so naming its own file is what makes it trusted.
    const auto failures = SmtpSender({ .host = server.host(),
                                         .user = "ops",
                                         .password = "p\"a\\ss word",
                                         .trustedCertificates = server.certificateFile() })
                              .Send(Message());
    server.Finish();
    EXPECT_TRUE(failures.empty()) << failures.front();
    ASSERT_EQ(server.mails.size(), 1u);
    const auto& mail = server.mails.front();
    EXPECT_TRUE(mail.privateChannel);
    // Set by the listener when AUTH comes before the handshake.
    EXPECT_FALSE(mail.authenticatedInClear);
    EXPECT_EQ(mail.user, "ops");
    EXPECT_EQ(mail.password, "p\"a\\ss word");
    EXPECT_NE(mail.data.find("Subject: Disk\n"), std::string::npos);
}

TEST(SmtpSenderTest, AServerWithoutStartTlsGetsNoPasswordAndTheSendFails)
{
    // This listener offers AUTH PLAIN but no STARTTLS, so a sender that did not insist on a
    // private connection could log in here.
    SmtpListener server;
    const auto failures = SmtpSender({ .host = server.host(), .user = "ops", .password = "secret" }).Send(Message());
    server.Finish();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures.front().empty());
    // The reason may be shown or logged by a caller, so it must not repeat the password.
    EXPECT_EQ(failures.front().find("secret"), std::string::npos);
    // The client did connect, so there is one entry; its empty fields show that it left before
    // AUTH and did not send the mail without logging in either.
    ASSERT_EQ(server.mails.size(), 1u);
    EXPECT_TRUE(server.mails.front().user.empty());
    EXPECT_TRUE(server.mails.front().password.empty());
    EXPECT_TRUE(server.mails.front().data.empty());
}

TEST(SmtpSenderTest, AnUntrustedCertificateStopsTheSendBeforeTheCredentials)
{
    // STARTTLS is offered, but the send names no certificates to trust, so the self-signed one
    // must be turned down.
    SmtpListener server({ .startTls = true });
    const auto failures = SmtpSender({ .host = server.host(), .user = "ops", .password = "secret" }).Send(Message());
    server.Finish();
    ASSERT_EQ(failures.size(), 1u);
    // The broken handshake still counts as a conversation, which is why an entry exists to look
    // at.
    ASSERT_EQ(server.mails.size(), 1u);
    EXPECT_TRUE(server.mails.front().password.empty());
}

TEST(SmtpSenderTest, WithoutCertificatesOfItsOwnTheSenderTrustsOpenSslsBundle)
{
    SmtpListener server({ .startTls = true });
    tw::testsupport::EnvironmentOverride environment;
    // The same kind of send as in the test before, which fails there: the variable is the one
    // difference, so success shows that it was read. It has to be set before Send().
    environment.set("SSL_CERT_FILE", server.certificateFile());
    const auto failures = SmtpSender({ .host = server.host(), .user = "ops", .password = "secret" }).Send(Message());
    server.Finish();
    EXPECT_TRUE(failures.empty()) << failures.front();
    ASSERT_EQ(server.mails.size(), 1u);
    EXPECT_TRUE(server.mails.front().privateChannel);
    EXPECT_EQ(server.mails.front().password, "secret");
}

// Certificates to trust that libcurl has no memory to take fail the send as
// any other allocation of it does: the send went on trusting libcurl's own
// bundle in place of the file named.
TEST(SmtpSenderTest, CertificatesToTrustThatCannotBeSetFailTheSend)
{
    SmtpListener server({ .startTls = true });
    const tw::testsupport::TempFolder folder;
    // The path itself holds kUncopiableText, so among the texts of this send it is the one whose
    // copy is to fail.
    const std::string trusted = folder.file(std::string(tw::testsupport::kUncopiableText) + ".pem");
    // A genuine copy of the listener's certificate: were the path taken, the send would succeed
    // and the password arrive.
    std::filesystem::copy_file(server.certificateFile(), trusted);
    // Runs in a child, so the failing copies do not reach the other tests of this process. True
    // means that Send() threw std::bad_alloc, false that it returned, with or without reasons.
    const std::optional<bool> failed
        = tw::testsupport::RunsInLimitedChild(tw::testsupport::RestartCurlWithFailingCopies, [&] {
              try {
                  (void)SmtpSender(
                      { .host = server.host(), .user = "ops", .password = "secret", .trustedCertificates = trusted })
                      .Send(Message());
              } catch (const std::bad_alloc&) {
                  return true;
              }
              return false;
          });
    // The listener waits for one conversation: this empty one ends it
    // where the child had none.
    const tw::UniqueFd last = tw::testsupport::connectLoopback(server.port());
    ::shutdown(last.get(), SHUT_WR);
    // The connection above sends nothing and closes its writing side, so the listener's first read
    // finds the end and records an empty Mail. Had the child connected, its conversation would be
    // the one recorded.
    server.Finish();
    // Comparing with an optional that holds true also fails when the child gave no result.
    EXPECT_EQ(failed, std::optional<bool>(true));
    ASSERT_EQ(server.mails.size(), 1u);
    EXPECT_TRUE(server.mails.front().password.empty());
}

TEST(SmtpSenderTest, TheHostTextMayCarryUserAndPassword)
{
    struct Case {
        const char* text;
        std::string host;
        std::string user;
        std::string password;
    };
    // The first two ":@:" separate, so a later one belongs to the password: "a:@:b " stays whole,
    // with its blank at the end. Of the two blanks before "two blanks" one is dropped and one
    // kept. A port in the text stays part of `host`.
    const Case cases[] = {
        { "mail.example.test", "mail.example.test", "", "" },
        { " mail.example.test:587 ", "mail.example.test:587", "", "" },
        { "mail.example.test :@: ops :@: secret", "mail.example.test", "ops", "secret" },
        { "mail.example.test :@: ops :@:  two blanks", "mail.example.test", "ops", " two blanks" },
        { "mail.example.test :@: ops :@: a:@:b ", "mail.example.test", "ops", "a:@:b " },
        { "mail.example.test :@: ops", "mail.example.test", "ops", "" },
        { "m :@:  :@: ", "m", "", "" },
    };
    for (const Case& each : cases) {
        const SmtpServer server = SmtpServer::FromHostText(each.text, 25);
        EXPECT_EQ(server.host, each.host) << each.text;
        EXPECT_EQ(server.user, each.user) << each.text;
        EXPECT_EQ(server.password, each.password) << each.text;
        // Stays 25 even for "mail.example.test:587": the text's own port is not moved into this
        // field.
        EXPECT_EQ(server.port, 25);
    }
}

} // namespace smtp_sender_test
