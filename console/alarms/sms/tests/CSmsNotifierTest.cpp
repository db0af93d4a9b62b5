/*
 * Sends texts through CSmsNotifier and SmsService to a PtyPhone and checks both ends: the commands
 * the phone received and the entries LogCapture holds. The phone answers from its own thread while
 * Send runs in the test, so the modem dialogue really goes through a port. It stores a command
 * before it answers it, so once Send has had its answers the commands can be read without a
 * further wait. The last test needs no phone and checks the number filter alone.
 */
#include "console/alarms/sms/CSmsNotifier.h"

#include "console/alarms/sms/CGsmAddressBook.h"
#include "console/alarms/sms/SmsService.h"
#include "console/alarms/sms/TapiDevices.h"
#include "console/alarms/sms/tests/PtyPhone.h"

#include "console/core/LogEntry.h"
#include "console/core/tests/LogCapture.h"
#include "console/definitions/tests/FixedServices.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace sms_notifier_test {

using namespace std::chrono_literals;
using sms_test::PtyPhone;

// The fixture gives each test its own log, address book and device list. The phone is made in the
// test body instead, as some tests need a different script or none of the fixture's Send.
class CSmsNotifierTest : public ::testing::Test {
protected:
    bool Send(const QString& recipients, const QString& message, const QString& port, bool enabled = true)
    {
        // A new notifier is built for each call, so enabled applies to that call only. The 200 ms
        // wait is ten times the 20 ms poll of the phone's thread, which leaves it time to answer.
        return CSmsNotifier(m_book, GsmPortAccess { m_tapi, 200ms }, enabled).Send(recipients, message, port);
    }
    // The one entry of that title.
    const CLogEntry& Entry(const QString& title)
    {
        const auto entries = m_log.WithTitle(title);
        // EXPECT does not end the function, so a missing or doubled entry is reported and the code
        // goes on to return something.
        EXPECT_EQ(entries.size(), 1u) << title.toStdString();
        // The function returns a reference, so the stand-by entry is static and outlives the call;
        // a test that found no entry then fails on its comparisons instead of reading an empty
        // vector.
        static const CLogEntry none(0, 0, QString(), {}, {});
        return entries.empty() ? none : *entries.front();
    }

    test::LogCapture m_log;
    definitions::test::FixedServices m_fixed;
    // Built from the services of m_fixed, so it must stay declared after it: members are
    // constructed in the order of declaration.
    CGsmAddressBook m_book { m_fixed.Services() };
    TapiDevices m_tapi { QStringLiteral("/nonexistent/tarnwell/by-id") };
};

// A working phone is on the port, so the empty command list shows that the enabled check comes
// before any traffic and not that the port failed.
TEST_F(CSmsNotifierTest, DisabledSendsNothingAndSaysWhy)
{
    PtyPhone phone;
    EXPECT_FALSE(Send(QStringLiteral("+4179"), QStringLiteral("Hi"), QString::fromStdString(phone.Port()), false));
    const CLogEntry& entry = Entry(QStringLiteral("SMS Not Sent to +4179"));
    EXPECT_EQ(entry.GetEntryCode(), kLogAlarms);
    EXPECT_EQ(entry.GetStatusCode(), kStatusInformation);
    EXPECT_EQ(entry.GetLines(), QStringList { QStringLiteral("SMS is not enabled - See Settings (F8)") });
    EXPECT_TRUE(phone.Commands().empty());
}

TEST_F(CSmsNotifierTest, SentMessageIsLoggedInTheAlarmsTab)
{
    PtyPhone phone;
    ASSERT_TRUE(Send(QStringLiteral("+4179"), QStringLiteral("Hi"), QString::fromStdString(phone.Port())));
    const CLogEntry& entry = Entry(QStringLiteral("Send SMS"));
    EXPECT_EQ(entry.GetEntryCode(), kLogAlarms);
    EXPECT_EQ(entry.GetLines(),
        QStringList({ QStringLiteral("2 byte SMS message sent to 1 recipient:"), QStringLiteral("Recipient ...: +4179"),
            QStringLiteral("Message .....: Hi") }));
}

// "+41;;+42" splits at the semicolons into three pieces. The log counts and lists the empty one in
// the middle, while only two submissions reach the phone.
TEST_F(CSmsNotifierTest, EmptyPiecesCountAsRecipientsButAreNotSent)
{
    PtyPhone phone;
    ASSERT_TRUE(Send(QStringLiteral("+41;;+42"), QStringLiteral("Hi"), QString::fromStdString(phone.Port())));
    EXPECT_EQ(Entry(QStringLiteral("Send SMS")).GetLines(),
        QStringList({ QStringLiteral("2 byte SMS message sent to 3 recipients:"), QStringLiteral("Recipient ...: +41"),
            QStringLiteral("Recipient ...: "), QStringLiteral("Recipient ...: +42"),
            QStringLiteral("Message .....: Hi") }));
    int submits = 0;
    // One AT+CMGS= announces one PDU, and "Hi" fits in a single part, so the count equals the
    // number of recipients really sent to.
    for (const std::string& command : phone.Commands())
        submits += command.starts_with("AT+CMGS=") ? 1 : 0;
    EXPECT_EQ(submits, 2);
}

TEST_F(CSmsNotifierTest, ABookNameInAnotherCaseSendsToItsNumbers)
{
    // A colon separates the numbers of one entry, so this name stands for two recipients.
    m_book.Add(QStringLiteral("Alice"), QStringLiteral("+4179:0049123"));
    PtyPhone phone;
    ASSERT_TRUE(Send(QStringLiteral("ALICE"), QStringLiteral("Hi"), QString::fromStdString(phone.Port())));
    const std::vector<std::string> pdus = phone.Pdus();
    ASSERT_EQ(pdus.size(), 2u);
    // After 005100 come the count of digits, the type and the swapped digits: +4179 gives 04, 91,
    // 1497. For 0049123 the leading 00 is dropped and the type is again 91, which leaves five
    // digits: 05, 91, 9421F3.
    EXPECT_TRUE(pdus[0].starts_with("00510004911497")) << pdus[0];
    EXPECT_TRUE(pdus[1].starts_with("0051000591"
                                    "9421F3"))
        << pdus[1];
    EXPECT_EQ(Entry(QStringLiteral("Send SMS")).GetLines().mid(1, 2),
        QStringList({ QStringLiteral("Recipient ...: +4179"), QStringLiteral("Recipient ...: 0049123") }));
}

TEST_F(CSmsNotifierTest, RefusedMessageIsLoggedAsAnErrorWithTheDialogue)
{
    PtyPhone phone([](const std::string& command) {
        // Only the submission is refused. The commands before it get their usual answers, so the
        // failure comes at the point where the "> " prompt is expected.
        return command.starts_with("AT+CMGS=") ? std::string("+CMS ERROR: 500\r\n") : PtyPhone::Obliging(command);
    });
    EXPECT_FALSE(Send(QStringLiteral("+4179"), QStringLiteral("Hi"), QString::fromStdString(phone.Port())));
    const CLogEntry& entry = Entry(QStringLiteral("Sending SMS"));
    EXPECT_EQ(entry.GetEntryCode(), kLogErrors);
    const QStringList lines = entry.GetLines();
    // Three fixed lines come first and the dialogue follows, so at least one line of it must be
    // there.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 3),
        QStringList({ QStringLiteral("Error sending 2 byte SMS message to 1 recipient:"),
            QStringLiteral("Recipient ...: +4179"), QStringLiteral("Message .....: Hi") }));
    EXPECT_TRUE(lines.contains(QStringLiteral("Log .........: +CMS ERROR: 500")));
    EXPECT_TRUE(m_log.WithTitle(QStringLiteral("Send SMS")).empty());
}

TEST_F(CSmsNotifierTest, ServiceFollowsItsEnabledSetting)
{
    // The same path through the service: Send fails until SetEnabled(true), then the same call on
    // the same phone succeeds.
    SmsService service(m_fixed.Services(), QStringLiteral("/nonexistent/tarnwell/by-id"));
    service.SetReadWait(200ms);
    PtyPhone phone;
    EXPECT_FALSE(service.Send(QStringLiteral("+4179"), QStringLiteral("Hi"), QString::fromStdString(phone.Port())));
    service.SetEnabled(true);
    EXPECT_TRUE(service.Send(QStringLiteral("+4179"), QStringLiteral("Hi"), QString::fromStdString(phone.Port())));
}

// The check looks at characters and not at their order, so an empty text and "4+1;;" pass, while a
// space, comma, letter or hyphen fails.
TEST(CSmsNotifierNumberTest, OnlyDigitsPlusAndSemicolonsAreValid)
{
    const std::pair<const char*, bool> cases[] = {
        { "", true },
        { "+4179", true },
        { "0049123;+4179;", true },
        { "4+1;;", true },
        { "+41 79", false },
        { "+41,79", false },
        { "41a", false },
        { "41-79", false },
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(CSmsNotifier::IsValidNumber(QString::fromLatin1(text)), valid) << text;
}

} // namespace sms_notifier_test
} // namespace tw::alarms
