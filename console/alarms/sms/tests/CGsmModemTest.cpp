/*
 * Runs the modem dialogue against PtyPhone, a phone played by the test on a pseudo terminal, and
 * compares the commands it received and the log the modem kept. A phone answers obligingly unless
 * the test hands it its own answer function, which is how refusals, silence and floods are staged.
 * The later tests cover ports that cannot be opened, messages that must fail before a port is
 * touched, and the device list that pass-through names are looked up in.
 */
#include "console/alarms/sms/CGsmModem.h"

#include "console/alarms/sms/ModemLogLines.h"
#include "console/alarms/sms/TapiDevices.h"
#include "console/alarms/sms/tests/PtyPhone.h"

#include "platform/serial/SerialPort.h"
#include "testing/FailingReaddir.h"

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace gsm_modem_test {

using namespace std::chrono_literals;
using sms_test::PtyPhone;

class CGsmModemTest : public ::testing::Test {
protected:
    // The short read wait keeps the tests in which the phone stays silent from taking long.
    GsmPortAccess Access() { return GsmPortAccess { m_tapi, 200ms }; }

    // Must stay declared before m_tapi, whose initialiser takes this folder's path.
    QTemporaryDir m_devices;
    TapiDevices m_tapi { m_devices.path() };
};

TEST_F(CGsmModemTest, ShortTextGoesOutAsOneSevenBitPart)
{
    PtyPhone phone;
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral("+4179"), QStringLiteral("Hi"));
    ASSERT_TRUE(modem.Send()) << modem.GetLog().join(u'\n').toStdString();
    // The PDU reads: "005100", destination "04911497", "0000AA", length 09 (two codes and seven
    // for the header), "050003050101", then "Hi" packed as "9069". That is 19 octets, and AT+CMGS
    // announces 18 because the first one, the service-centre field, is not counted. Ctrl-Z ends
    // the PDU.
    const std::vector<std::string> expected = { "ATZ\r", "AT+CMGF=?\r", "AT+CMGF=0\r\n", "AT+CSMS=0\r\n",
        "AT+CMGS=18\r\n", "005100049114970000AA090500030501019069\x1A", "ATZ\r" };
    EXPECT_EQ(phone.Commands(), expected);
    const QStringList log = modem.GetLog();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log[0], QStringLiteral("Connected to ") + QString::fromStdString(phone.Port()));
    EXPECT_TRUE(log.contains(QStringLiteral("# Using 7 bit encoding")));
    EXPECT_TRUE(log.contains(QStringLiteral("# Sending part 1 of 1 to +4179")));
    EXPECT_TRUE(log.contains(QStringLiteral("+CMGF: (0,1)")));
    EXPECT_EQ(log.mid(log.size() - 2), QStringList({ QStringLiteral("-"), QStringLiteral("Closing") }));
}

TEST_F(CGsmModemTest, EuroSignGoesOutAsUcs2)
{
    PtyPhone phone;
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral("+4179"), QStringLiteral("\u20AC"));
    ASSERT_TRUE(modem.Send());
    const std::vector<std::string> commands = phone.Commands();
    // The same seven commands as for a 7-bit text, so the submit is at index 4 and its PDU at
    // index 5.
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(commands[4], "AT+CMGS=18\r\n");
    // The coding octet is 08 and the length counts octets: six for the header and two for the one
    // unit 20AC, so 08 as well.
    EXPECT_EQ(commands[5], "005100049114970008AA0805000305010120AC\x1A");
    EXPECT_TRUE(modem.GetLog().contains(QStringLiteral("# Using 16 bit encoding")));
}

TEST_F(CGsmModemTest, RecipientEntriesSplitAtBlanksColonsAndSemicolons)
{
    PtyPhone phone;
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()),
        QStringList { QStringLiteral("+41 791:2345"), QString(), QStringLiteral(";0049123;") }, QStringLiteral("Hi"));
    // The first entry gives three numbers, the empty one none, and the separators around the last
    // leave no empty numbers behind.
    EXPECT_EQ(modem.GetNumbers(),
        QStringList(
            { QStringLiteral("+41"), QStringLiteral("791"), QStringLiteral("2345"), QStringLiteral("0049123") }));
    ASSERT_TRUE(modem.Send());
    int submits = 0;
    // One submit is expected for each of the four numbers, as "Hi" fits in one part.
    for (const std::string& command : phone.Commands())
        submits += command.starts_with("AT+CMGS=") ? 1 : 0;
    EXPECT_EQ(submits, 4);
    // Only the first number's parts name the encoding.
    EXPECT_EQ(modem.GetLog().count(QStringLiteral("# Using 7 bit encoding")), 1);
}

TEST_F(CGsmModemTest, LongTextsAreSentInNumberedParts)
{
    PtyPhone phone;
    // One code more than a part holds, so the text is cut into 150 and 1.
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral("12345"), QString(151, u'x'));
    ASSERT_TRUE(modem.Send());
    const std::vector<std::string> pdus = phone.Pdus();
    ASSERT_EQ(pdus.size(), 2u);
    // The destination "05A12143F5" is ten digits long, which puts the length at offset 22: 6 + 10
    // for the start and the number, 6 for "0000AA". The first length is 150 + 7 = 9D, the second 1
    // + 7 = 08; after the reference 05 come the total 02 and the part's own number.
    EXPECT_EQ(pdus[0].substr(22, 14), "9D050003050201");
    EXPECT_EQ(pdus[1].substr(22, 14), "08050003050202");
    EXPECT_TRUE(modem.GetLog().contains(QStringLiteral("# Sending part 2 of 2 to 12345")));
}

// A part of 67 UTF-16 units that would end on the first half of an emoji
// leaves the whole emoji to the next part, so each part decodes on its own.
TEST_F(CGsmModemTest, AnEmojiAtTheEndOfAPartGoesWholeToTheNext)
{
    PtyPhone phone;
    // 69 units: 66 euro signs, the two halves of the emoji, and "x". A cut at 67 would fall
    // between the halves, so the first part stops at 66 and the second carries D83D, DE00 and
    // 0078.
    const QString text = QString(66, QChar(0x20AC)) + QStringLiteral("\U0001F600x");
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral("12345"), text);
    ASSERT_TRUE(modem.Send());
    const std::vector<std::string> pdus = phone.Pdus();
    ASSERT_EQ(pdus.size(), 2u);
    EXPECT_TRUE(pdus[0].ends_with("20AC\x1A")) << pdus[0];
    EXPECT_TRUE(pdus[1].ends_with("050003050202D83DDE000078\x1A")) << pdus[1];
}

// A number goes into the PDU's hexadecimal text as it stands, so anything
// but its digits would reach the phone raw: Ctrl-Z would end the PDU early
// and hand the rest of the line to the phone as a command, ESC would cancel
// it. Such a number is refused; the others are still sent.
TEST_F(CGsmModemTest, NumbersThatAreNotDigitsAreRefused)
{
    // The first literal is in two pieces because a hexadecimal escape takes in all hexadecimal
    // digits that follow, so the "A" of "ATD" would become part of it. The cases cover control
    // characters, punctuation, a plus sign out of place, prefixes with no digits after them,
    // digits outside ASCII, and 21 digits, one over the limit.
    const QString refused[] = {
        QStringLiteral("12\x1A"
                       "ATD112"),
        QStringLiteral("12\x1B"),
        QStringLiteral("12\r\nAT+CPIN=0000"),
        QStringLiteral("12\"34"),
        QStringLiteral("0171-555"),
        QStringLiteral("12*"),
        QStringLiteral("1+2"),
        QStringLiteral("+"),
        QStringLiteral("00"),
        QStringLiteral("\u0661\u0662\u0663"),
        QStringLiteral("123456789012345678901"),
    };
    for (const QString& number : refused) {
        // A new phone for each number, so that the commands checked below belong to this number's
        // dialogue alone.
        PtyPhone phone;
        CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringList { number, QStringLiteral("+4179") },
            QStringLiteral("Hi"));
        // Two numbers show that none of these characters, line breaks included, splits an entry;
        // the refused text reaches the number check whole.
        ASSERT_EQ(modem.GetNumbers().size(), 2) << number.toStdString();
        // One refused number makes the result false although the other message went out.
        EXPECT_FALSE(modem.Send()) << number.toStdString();
        const std::vector<std::string> pdus = phone.Pdus();
        // Exactly one PDU, the one to +4179. A Ctrl-Z passed on from the refused number would have
        // shown up as a further one.
        ASSERT_EQ(pdus.size(), 1u) << number.toStdString();
        EXPECT_EQ(pdus[0], "005100049114970000AA090500030501019069\x1A") << number.toStdString();
        for (const std::string& command : phone.Commands())
            EXPECT_TRUE(command.starts_with("AT") || command == pdus[0]) << number.toStdString() << ": " << command;
        // The expected line goes through the same tidying as the log. Simplifying the number first
        // turns its line break into a blank; otherwise TidyModemLog would split there and value(0)
        // would hold only the first half.
        const QString refusal
            = QStringLiteral("Error: not a telephone number: %1").arg(modem.GetNumbers()[0].simplified());
        EXPECT_TRUE(modem.GetLog().contains(TidyModemLog({ refusal }).value(0)))
            << modem.GetLog().join(u'|').toStdString();
    }
    // Twenty digits is the most a destination holds.
    PtyPhone phone;
    // The plus sign is not one of the twenty digits, so this number is just within the limit.
    CGsmModem modem(
        Access(), QString::fromStdString(phone.Port()), QStringLiteral("+12345678901234567890"), QStringLiteral("Hi"));
    EXPECT_TRUE(modem.Send()) << modem.GetLog().join(u'|').toStdString();
}

TEST_F(CGsmModemTest, ARefusedNumberIsLoggedWithItsCharactersBeyondTheBasicPlane)
{
    // Such a character is a surrogate pair, neither half of which is
    // printable alone; the pair is.
    const QString number = QStringLiteral("12") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("3");
    PtyPhone phone;
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), number, QStringLiteral("Hi"));
    EXPECT_FALSE(modem.Send());
    // The emoji must come through whole in the log line, and not as two blanks.
    EXPECT_TRUE(modem.GetLog().contains(QStringLiteral("Error: not a telephone number: ") + number))
        << modem.GetLog().join(u'|').toStdString();
}

// One answer the phone gives in place of the obliging one, and whether the message still counts as
// sent.
struct RefusalCase {
    // Compared as a prefix, so "AT+CMGS=" fits whatever length follows, and "0051" picks out the
    // PDU itself.
    const char* command;
    const char* answer;
    bool sent;
};

TEST_F(CGsmModemTest, RefusalsFailOnlyTheDecidingSteps)
{
    // Refusing the reset, the query of the formats or the service selection is put up with.
    // Refusing PDU mode, the submit or the PDU is not, because the message cannot go out without
    // them. Both forms of refusal, the plain one and the one with a number, are tried on the
    // deciding steps.
    const RefusalCase cases[] = {
        { "ATZ", "ERROR\r\n", true },
        { "AT+CMGF=?", "ERROR\r\n", true },
        { "AT+CSMS=0", "ERROR\r\n", true },
        { "AT+CSMS=0", "+CMS ERROR: 302\r\n", true },
        { "AT+CMGF=0", "ERROR\r\n", false },
        { "AT+CMGF=0", "+CMS ERROR: 302\r\n", false },
        { "AT+CMGS=", "ERROR\r\n", false },
        { "AT+CMGS=", "+CMS ERROR: 500\r\n", false },
        { "0051", "ERROR\r\n", false },
        { "0051", "+CMS ERROR: 500\r\n", false },
    };
    for (const RefusalCase& c : cases) {
        PtyPhone phone([&c](const std::string& command) {
            return command.starts_with(c.command) ? std::string(c.answer) : PtyPhone::Obliging(command);
        });
        CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral("+4179"), QStringLiteral("Hi"));
        EXPECT_EQ(modem.Send(), c.sent) << c.command << " " << c.answer;
        // The log holds tidied lines without CR LF, so the answer is trimmed before it is looked
        // for.
        const QString refusal = QString::fromLatin1(c.answer).trimmed();
        EXPECT_TRUE(modem.GetLog().contains(refusal)) << c.command << " " << c.answer;
        // The dialogue ends with a reset either way.
        EXPECT_EQ(phone.Commands().back(), "ATZ\r") << c.command;
    }
}

TEST_F(CGsmModemTest, SilenceAfterTheResetEndsTheDialogue)
{
    // An empty answer means the phone sends nothing back, so the modem has to run into its read
    // wait.
    PtyPhone phone(
        [](const std::string& command) { return command == "ATZ\r" ? std::string() : PtyPhone::Obliging(command); });
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral("+4179"), QStringLiteral("Hi"));
    EXPECT_FALSE(modem.Send());
    // A single reset: after a silent phone the dialogue sends nothing more, not even the closing
    // reset that follows a refusal.
    EXPECT_EQ(phone.Commands(), std::vector<std::string> { "ATZ\r" });
    const QStringList log = modem.GetLog();
    ASSERT_GE(log.size(), 3);
    // The timeout stands third from the end, ahead of the two lines that close a log.
    EXPECT_TRUE(log[log.size() - 3].startsWith(QStringLiteral("Read error: timeout after ")))
        << log.join(u'|').toStdString();
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("-"));
}

TEST_F(CGsmModemTest, AnAnswerThatFillsTheReplyBufferWithZeroBytesFailsTheStep)
{
    // A line that keeps sending zero bytes would otherwise hold the wait
    // open for as long as it sends.
    PtyPhone phone([](const std::string& command) {
        // The zero bytes alone fill the reply buffer, so the "OK" behind them must not rescue the
        // step. The string is built by count because a literal would end at its first zero byte.
        return command == "ATZ\r" ? std::string(std::size_t(CGsmModem::kReplyBuffer), '\0') + "OK\r\n"
                                  : PtyPhone::Obliging(command);
    });
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral("+4179"), QStringLiteral("Hi"));
    EXPECT_FALSE(modem.Send());
    EXPECT_EQ(phone.Commands(), std::vector<std::string> { "ATZ\r" });
}

TEST_F(CGsmModemTest, ABusyPortFailsAtOpening)
{
    PtyPhone phone;
    serial::SerialPort other;
    // Holding the port open here is what makes the modem's own opening fail, so this object has to
    // live until after the send.
    ASSERT_TRUE(other.open(phone.Path()));
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral("+4179"), QStringLiteral("Hi"));
    EXPECT_FALSE(modem.Send());
    // The log is compared whole: a port that never opened gets no "Connected to" line and no
    // closing lines.
    EXPECT_EQ(modem.GetLog(),
        QStringList({ QStringLiteral("Opening ") + QString::fromStdString(phone.Path()),
            QStringLiteral("Error: The requested resource is in use.") }));
    EXPECT_TRUE(phone.Commands().empty());
}

TEST_F(CGsmModemTest, UnknownPortNamesOpenNothing)
{
    CGsmModem modem(Access(), QStringLiteral("LPT1:"), QStringLiteral("+4179"), QStringLiteral("Hi"));
    EXPECT_FALSE(modem.Send());
    // The colon at the end of the name is dropped in the log, and the error is the one for a
    // malformed name, not for a missing device.
    EXPECT_EQ(modem.GetLog(),
        QStringList({ QStringLiteral("Opening LPT1"),
            QStringLiteral("Error: The filename, directory name, or volume label syntax is incorrect.") }));
}

TEST_F(CGsmModemTest, TooManyPartsAreNotSent)
{
    // 38251 codes need 256 parts, one more than the header can number. The log has no "Opening"
    // line, so the length is checked before the port is touched and COM1 need not exist.
    CGsmModem modem(Access(), QStringLiteral("COM1:"), QStringLiteral("+4179"), QString(150 * 255 + 1, u'x'));
    EXPECT_FALSE(modem.Send());
    EXPECT_EQ(modem.GetLog(), QStringList { QStringLiteral("Error: message too long") });
}

TEST_F(CGsmModemTest, NoNumberIsNoSuccess)
{
    PtyPhone phone;
    // Separators alone leave no number, and sending to nobody counts as a failure. The phone must
    // not even see a reset.
    CGsmModem modem(Access(), QString::fromStdString(phone.Port()), QStringLiteral(" ;: ;"), QStringLiteral("Hi"));
    EXPECT_FALSE(modem.Send());
    EXPECT_EQ(modem.GetLog(), QStringList { QStringLiteral("Error: no number to send to") });
    EXPECT_TRUE(phone.Commands().empty());
}

TEST_F(CGsmModemTest, PassThroughDeviceSendsThroughItsLine)
{
    PtyPhone phone;
    // A link to the phone's terminal stands in the folder like the links the kernel's devices get
    // there, so the listing finds it under that name.
    std::filesystem::create_symlink(phone.Path(), m_devices.filePath(QStringLiteral("usb-Phone_1-if00")).toStdString());
    ASSERT_TRUE(m_tapi.InitTapi());
    EXPECT_EQ(m_tapi.GetPassthroughDevices(), QStringList { QStringLiteral("Modem: usb-Phone_1-if00") });
    EXPECT_EQ(m_tapi.GetLog(),
        QStringList({ QStringLiteral("Initializing TAPI"),
            QStringLiteral("Device 0 (usb-Phone_1-if00) supports passthrough access") }));
    // Listing again adds nothing.
    ASSERT_TRUE(m_tapi.InitTapi());
    EXPECT_EQ(m_tapi.GetLog().size(), 2);

    CGsmModem modem(Access(), QStringLiteral("Modem: usb-Phone_1-if00"), QStringLiteral("+4179"), QStringLiteral("Hi"));
    ASSERT_TRUE(modem.Send()) << modem.GetLog().join(u'\n').toStdString();
    // The same seven commands as over a named port, so the dialogue does not depend on how the
    // line was reached.
    EXPECT_EQ(phone.Commands().size(), 7u);

    CGsmModem missing(Access(), QStringLiteral("Modem: usb-Other"), QStringLiteral("+4179"), QStringLiteral("Hi"));
    EXPECT_FALSE(missing.Send());
    EXPECT_EQ(missing.GetLog(), QStringList { QStringLiteral("TAPI device usb-Other was not found.") });
}

TEST_F(CGsmModemTest, BusyPassThroughDeviceSaysSo)
{
    // A percent sign in the device's name is logged as it is.
    const QString names[] = { QStringLiteral("usb-Phone"), QStringLiteral("usb-Ph%1one") };
    // Both arrays outlive the loops below, so the phones stay present and their lines stay taken
    // while the modem tries them.
    PtyPhone phones[2];
    serial::SerialPort others[2];
    for (int i = 0; i < 2; ++i) {
        std::filesystem::create_symlink(phones[i].Path(), m_devices.filePath(names[i]).toStdString());
        ASSERT_TRUE(others[i].open(phones[i].Path()));
    }
    // Nothing here calls InitTapi, and a device that was not listed would be logged as not found,
    // so the modem has to see to the listing itself.
    for (const QString& name : names) {
        CGsmModem modem(Access(), QStringLiteral("Modem: ") + name, QStringLiteral("+4179"), QStringLiteral("Hi"));
        EXPECT_FALSE(modem.Send());
        // A single fill of the one marker puts "usb-Ph%1one" in unchanged; a second fill after it
        // would replace the "%1" in the name.
        EXPECT_EQ(modem.GetLog(), QStringList { QStringLiteral("Failed to open TAPI device %1: 000000aa").arg(name) });
    }
}

TEST(TapiDevicesTest, AMissingFolderHoldsNoDevice)
{
    // A system without such devices has no folder for them, which must count as success with an
    // empty list and no error line.
    TapiDevices tapi(QStringLiteral("/nonexistent/tarnwell/by-id"));
    EXPECT_TRUE(tapi.InitTapi());
    EXPECT_TRUE(tapi.GetPassthroughDevices().isEmpty());
    EXPECT_EQ(tapi.GetLog(), QStringList { QStringLiteral("Initializing TAPI") });
}

// A listing of the devices that fails part way (a failing disk) fails the
// initialisation with its error, as a folder that cannot be opened does: the
// devices read before it are not offered as all there are. The test runs
// again in a child whose listing of the folder fails at its second entry.
TEST(TapiDevicesTest, AListingThatFailsPartWayFailsTheInitialisation)
{
    // Only the child is given a folder here. It makes the checks and returns, so it does not start
    // a child of its own.
    if (const std::optional<std::string> failing = testsupport::failingReaddirFolder()) {
        TapiDevices tapi(QString::fromStdString(*failing));
        EXPECT_FALSE(tapi.InitTapi());
        EXPECT_TRUE(tapi.GetPassthroughDevices().isEmpty());
        EXPECT_EQ(tapi.GetLog(),
            (QStringList {
                QStringLiteral("Initializing TAPI"), QStringLiteral("Failed to initialise TAPI: 0000045d") }));
        return;
    }
    QTemporaryDir devices;
    // Three files, so that at least one has been read when the second entry fails and the empty
    // list proves that it was thrown away.
    for (const char* name : { "usb-first", "usb-second", "usb-third" })
        ASSERT_TRUE(QFile(devices.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly));
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    // The child is told to run just this test, by suite and name. Its checks count through its
    // result, which has to be 0.
    EXPECT_EQ(testsupport::runSelfWithFailingReaddir(std::string(test.test_suite_name()) + "." + test.name(),
                  std::filesystem::canonical(devices.path().toStdString()).string()),
        0);
}

} // namespace gsm_modem_test
} // namespace tw::alarms
