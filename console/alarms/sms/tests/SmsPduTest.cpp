/*
 * Checks the steps that turn a text into PDUs, each alone and against fixed bytes: translation to
 * GSM codes, coding of the destination, packing into septets, cutting into parts and building the
 * PDU. No modem or port is involved. The expected values are hex strings, so a wrong bit shows at
 * its place. The last test covers the tidying of modem answers for the log.
 */
#include "console/alarms/sms/SmsPdu.h"
#include "console/alarms/sms/GsmAlphabet.h"
#include "console/alarms/sms/ModemLogLines.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace sms_pdu_test {

// One text and its expected codes; nullopt means that the text cannot be written in the GSM
// alphabet.
struct TranslationCase {
    const char16_t* text;
    std::optional<QByteArray> codes;
};

// Some characters share a code, such as the two that give 24 and the upper and lower case cedilla
// that both give 09. Those of the extension table take two codes, 1B and then their own. A single
// character without a code makes the result nullopt for the whole text, as in "a`b".
TEST(GsmAlphabetTest, CharactersTranslateByTheTable)
{
    const TranslationCase cases[] = {
        { u"Hi", QByteArray("Hi") },
        { u"\r\n !\"#%?AZaz09", QByteArray("\r\n !\"#%?AZaz09") },
        { u"@", QByteArray(1, '\0') },
        { u"$_\u00A3\u00A5\u00A7", QByteArray("\x02\x11\x01\x03\x5F") },
        { u"\u00A4\u00B0", QByteArray("\x24\x24") },
        { u"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF", QByteArray("\x5B\x5C\x5E\x7B\x7C\x7E\x1E") },
        { u"\u00E9\u00E8\u00E0\u00F9\u00EC\u00F2\u00C7\u00E7", QByteArray("\x05\x04\x7F\x06\x07\x08\x09\x09") },
        { u"\u00A1\u00BF\u00C5\u00E5\u00C6\u00E6\u00C9\u00D1\u00F1\u00D8\u00F8",
            QByteArray("\x40\x60\x0E\x0F\x1C\x1D\x1F\x5D\x7D\x0B\x0C") },
        { u"^{}\\[~]|\f", QByteArray("\x1B\x14\x1B\x28\x1B\x29\x1B\x2F\x1B\x3C\x1B\x3D\x1B\x3E\x1B\x40\x1B\x0A") },
        { u"\u20AC", std::nullopt },
        { u"a`b", std::nullopt },
        { u"\u00E1", std::nullopt },
        { u"\t", std::nullopt },
        { u"\u0100", std::nullopt },
    };
    for (const TranslationCase& c : cases)
        EXPECT_EQ(TranslateToGsm(QString::fromUtf16(c.text)), c.codes) << QString::fromUtf16(c.text).toStdString();
}

// The first octet counts digits, not octets, and the second is 91 for a number with + or 00 and A1
// for others. Digits are swapped in pairs and an odd count is filled with F: 12345 gives 05, A1,
// 21 43 F5. A lone + has no digits and gives 0091.
TEST(SmsPduTest, DestinationsEncodeLengthTypeAndSwappedDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        { "+4179", "04911497" },
        { "0049123", "05919421F3" },
        { "079123", "06A1701932" },
        { "12345", "05A12143F5" },
        { "+", "0091" },
    };
    for (const auto& [number, encoded] : cases)
        EXPECT_EQ(EncodeDestination(QString::fromLatin1(number)), QLatin1StringView(encoded)) << number;
}

// Codes are packed from the low bit up: for "Hi", 48 takes the lowest bit of 69 as its top bit and
// becomes C8, and the rest of 69 is 34. Seven codes are 49 bits and need a seventh octet, here 00;
// an eighth code fills that octet, so the length stays at seven. The top bit of a code is dropped,
// so 80 packs to 00.
TEST(SmsPduTest, SeptetsPackSevenBitsEach)
{
    const std::pair<QByteArray, const char*> cases[] = {
        { QByteArray("Hi"), "C834" },
        { QByteArray("hellohello"), "E8329BFD4697D9EC37" },
        { QByteArray("1234567"), "31D98C56B3DD00" },
        { QByteArray("12345678"), "31D98C56B3DD70" },
        { QByteArray("\x80", 1), "00" },
    };
    for (const auto& [codes, packed] : cases)
        EXPECT_EQ(PackSeptets(codes), QLatin1StringView(packed)) << codes.toStdString();
}

TEST(SmsPduTest, ShortTextsMakeOnePartWithItsHeader)
{
    // The length 09 counts septets: the six octets of the header 050003050101 and one fill bit
    // take seven, and "Hi" takes two. The fill bit shifts the text, so it ends in 9069 and not in
    // C834.
    EXPECT_EQ(BuildGsmPdu(QStringLiteral("+4179"), QByteArray("Hi"), 1, 1),
        QStringLiteral("005100049114970000AA090500030501019069"));
    // For UCS-2 the length counts octets: six of header and two of text give 08.
    EXPECT_EQ(BuildUcs2Pdu(QStringLiteral("+4179"), QStringLiteral("\u20AC"), 1, 1),
        QStringLiteral("005100049114970008AA0805000305010120AC"));
    // The string has 19 octets, and the first one, 00, is not counted.
    EXPECT_EQ(PduLength(QStringLiteral("005100049114970000AA090500030501019069")), 18);
}

// The limits are 150 codes or 67 UTF-16 units a part, header included in the message but not in
// these counts. An empty text still makes one part.
TEST(SmsPduTest, PartsAreCutAtTheirLimits)
{
    const QByteArray full(150, 'a');
    ASSERT_EQ(SplitGsmParts(full).size(), 1);
    // With the number "1" the fields before the length take 18 hex digits. 9D is 157: 150 codes
    // and the seven septets of the header.
    EXPECT_EQ(BuildGsmPdu(QStringLiteral("1"), full, 1, 1).mid(18, 14), QStringLiteral("9D050003050101"));
    const QList<QByteArray> two = SplitGsmParts(full + 'b');
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], full);
    EXPECT_EQ(two[1], QByteArray("b"));
    EXPECT_EQ(SplitGsmParts(QByteArray()).size(), 1);

    EXPECT_EQ(SplitUcs2Parts(QString(67, QChar(0x20AC))).size(), 1);
    const QStringList units = SplitUcs2Parts(QString(68, QChar(0x20AC)));
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].size(), 67);
    EXPECT_EQ(units[1].size(), 1);
    // 8C is 140: 67 units of two octets and six octets of header. The header ends in 0201, the
    // count of parts and then the number of this one.
    EXPECT_EQ(BuildUcs2Pdu(QStringLiteral("1"), units[0], 2, 1).mid(18, 14), QStringLiteral("8C050003050201"));
}

// Cut between 1B and 3C, the escape would end one part and its code would be read as a plain
// character in the next. Part one is therefore one code short, at 149.
TEST(SmsPduTest, AnEscapePairAtTheCutStaysWhole)
{
    // 149 codes and then "[" (escape and code): the escape starts part two.
    const QByteArray codes = QByteArray(149, 'a') + "\x1B\x3C" + "z";
    const QList<QByteArray> parts = SplitGsmParts(codes);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], QByteArray(149, 'a'));
    EXPECT_EQ(parts[1], QByteArray("\x1B\x3Cz"));
    // A pair that ends exactly at 150 codes is not moved.
    const QList<QByteArray> even = SplitGsmParts(QByteArray(148, 'a') + "\x1B\x3C" + "z");
    ASSERT_EQ(even.size(), 2);
    EXPECT_EQ(even[0].size(), 150);
}

// One raw piece may hold several lines, and empty lines are dropped. Runs of blanks and tabs
// inside a line become one space.
TEST(ModemLogLinesTest, LinesAreSplitCleanedAndTrimmed)
{
    const QStringList raw = { QStringLiteral("OK\r\n"), QStringLiteral("  +CMGF: (0,1)\r\n\r\nOK\r\n"),
        QStringLiteral("a\t\tb   c"), QStringLiteral("\r\n"), QStringLiteral("The resource is in use. ") };
    EXPECT_EQ(TidyModemLog(raw),
        QStringList({ QStringLiteral("OK"), QStringLiteral("+CMGF: (0,1)"), QStringLiteral("OK"),
            QStringLiteral("a b c"), QStringLiteral("The resource is in use.") }));
}

} // namespace sms_pdu_test
} // namespace tw::alarms
