// Golden bytes of messages as they are built and as they travel.

#include "common/net/WireFormat.h"
#include "common/net/AgentMessage.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/Blowfish.h"
#include "common/net/MessageKey.h"
#include "common/net/tests/NetTestSupport.h"

#include <gtest/gtest.h>

namespace tw::net {
namespace wire_format_test {

using Bytes = std::vector<std::uint8_t>;

// Each word goes out low byte first, so 0x01020304 becomes 04 03 02 01. The shifts make the result
// independent of the byte order of the machine running the tests.
Bytes le(std::initializer_list<std::uint32_t> words)
{
    Bytes bytes;
    for (std::uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    return bytes;
}

// Lets an expected image be written as le() words followed by raw bytes.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The record bytes of a message built with `put`, header excluded.
template <typename Put> Bytes recordsOf(Put put, bool unicode = false)
{
    testing::RecordingCommsHost host;
    CAgentMessage message(TransportPolicy::console(), host);
    message.Reset(1);
    message.SetUnicode(unicode);
    put(message);
    // The records are copied into a vector that owns them, because `message` ends with this
    // function.
    const auto image = message.GetImage();
    return Bytes(image.begin() + kHeaderSize, image.end());
}

class SentImage : public ::testing::Test {
protected:
    // Sends the message from the client end and reads what travelled.
    Bytes sendAndCapture(CNetMessage& message)
    {
        // Send has returned before reading starts, on the same thread. `holder` is printed only
        // when Send fails.
        std::string holder;
        EXPECT_TRUE(message.Send(pair.client(), holder)) << holder;
        return testing::LoopbackPair::receiveImage(pair.server());
    }

    static Bytes decrypted(Bytes image, std::string_view session = {})
    {
        // The key is rebuilt from the size and opcode that travelled, which works because the
        // header is sent in clear. Only the bytes behind the header are decrypted, so a test can
        // compare header and records as one image. Mode 3 needs the sender's session string as
        // well; the other modes use none.
        const MessageHeader h = MessageHeader::read(image.data());
        const MessageKey key(h.totalSize, h.opcode, session);
        CBlowfish cipher;
        cipher.SetKey(key.bytes().data(), key.bytes().size());
        EXPECT_TRUE(cipher.Decrypt(image.data() + kHeaderSize, image.size() - kHeaderSize));
        return image;
    }

    // GoogleTest builds a new fixture for each test, so no bytes of an earlier test wait in the
    // pair.
    testing::LoopbackPair pair;
    testing::RecordingCommsHost host;
};

TEST(WireFormat, HeaderWordsAndKeyTexts)
{
    Bytes header(16);
    // The header is four little-endian words: total size, encryption mode, flags and opcode. The
    // two flags set here are the top two bits of the third word.
    MessageHeader { 0x28, 2, kFlagUnicode | kFlagCompressionRequested, 7 }.write(header.data());
    EXPECT_EQ(header, le({ 0x28, 2, 0xC000'0000u, 7 }));
    // Size and opcode are written as eight upper-case hexadecimal digits each, so 40 gives
    // 00000028 and 37 gives 00000025. A session string follows after a second dash; without one
    // there is no trailing dash.
    EXPECT_EQ(MessageKey(40, 1).bytes(), "00000028-00000001");
    EXPECT_EQ(MessageKey(0xABCDEF01u, 37, "S-1").bytes(), "ABCDEF01-00000025-S-1");
    // Only the bytes a key uses are kept of a long session string.
    const std::string session(100, 's');
    // The complete text would be 18 + 100 = 118 characters; the key keeps its first kMaxKeyBytes.
    const std::string text = "FFFFFFFF-000003E8-" + session;
    EXPECT_EQ(MessageKey(0xFFFFFFFFu, 1000, session).bytes(), text.substr(0, CBlowfish::kMaxKeyBytes));
    EXPECT_EQ(toString(DT_STRINGARRAY), "DT_STRINGARRAY");
    EXPECT_EQ(toString(7), "DT_INVALID");
}

TEST(WireFormat, RecordsOfEachFieldType)
{
    struct Case {
        const char* name;
        void (*put)(CNetMessage&);
        Bytes expected;
    };
    // A record is four words (field id, type, 0, data length) and then the data, zero-padded to a
    // multiple of four. The length counts the padding: in the Latin-1 case four characters and a
    // zero are 5 bytes, stored as 8. There é becomes the single byte E9, and €, which Latin-1
    // lacks, becomes '?'.
    const Case cases[] = {
        { "BOOL true", [](CNetMessage& m) { m.PutBool(1, true); }, le({ 1, DT_BOOL, 0, 4, 1 }) },
        { "UINT", [](CNetMessage& m) { m.PutUInt(13, 0x01020304); }, le({ 13, DT_UINT, 0, 4, 0x01020304 }) },
        { "empty String", [](CNetMessage& m) { m.PutString(5, ""); }, le({ 5, DT_STRING, 0, 4, 0 }) },
        { "String in Latin-1", [](CNetMessage& m) { m.PutString(0, "Ab\xC3\xA9\xE2\x82\xAC"); }, // "Abé€"
            le({ 0, DT_STRING, 0, 8 }) + Bytes { 'A', 'b', 0xE9, '?', 0, 0, 0, 0 } },
        { "empty StringArray", [](CNetMessage& m) { m.PutStringArray(2, {}); }, le({ 2, DT_STRINGARRAY, 0, 4, 0 }) },
        { "StringArray [\"\", \"A\"]",
            [](CNetMessage& m) {
                // An empty element is stored as FF 00, since a bare zero would read as the end of
                // the array. "A" is 41 00 and one more zero closes the array: 5 bytes, padded to
                // 8.
                m.PutStringArray(0, { "", "A" });
            },
            le({ 0, DT_STRINGARRAY, 0, 8 }) + Bytes { 0xFF, 0x00, 0x41, 0x00, 0x00, 0, 0, 0 } },
        { "UINT Array",
            [](CNetMessage& m) {
                // No count is stored; the length word gives it, 8 / 4 = 2 elements.
                m.PutUIntArray(1, std::vector<std::uint32_t> { 7, 8 });
            },
            le({ 1, DT_UINTARRAY, 0, 8, 7, 8 }) },
        { "blob of 5 bytes",
            [](CNetMessage& m) {
                // A blob travels as DT_UINTARRAY with its byte count as the first word, because
                // padding hides the exact length: 4 + 5 + 3 = 12.
                const std::uint8_t bytes[] = { 1, 2, 3, 4, 5 };
                m.PutBlob(3, bytes, 5);
            },
            le({ 3, DT_UINTARRAY, 0, 12, 5 }) + Bytes { 1, 2, 3, 4, 5, 0, 0, 0 } },
        { "binary of 3 bytes", [](CNetMessage& m) { m.PutBinary(0, "xyz", 3); },
            le({ 0, DT_BINARY, 0, 4 }) + Bytes { 'x', 'y', 'z', 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordsOf(c.put), c.expected) << c.name;
}

TEST(WireFormat, UnicodeStringArrays)
{
    // With the Unicode flag "A" takes 41 00 and a zero unit, while the empty element keeps the two
    // bytes FF 00 with no zero unit of its own. With the single end byte that makes 2 + 4 + 1 = 7
    // bytes, padded to 8.
    EXPECT_EQ(recordsOf(
                  [](CNetMessage& m) {
                      m.PutStringArray(0, { "", "A" });
                  },
                  true),
        (le({ 0, DT_STRINGARRAY, 0, 8 }) + Bytes { 0xFF, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0 }));
    // "€" is U+20AC: AC 20 and a zero unit, then the end byte.
    EXPECT_EQ(recordsOf([](CNetMessage& m) { m.PutStringArray(0, { "\xE2\x82\xAC" }); }, true),
        (le({ 0, DT_STRINGARRAY, 0, 8 }) + Bytes { 0xAC, 0x20, 0x00, 0x00, 0x00, 0, 0, 0 }));
    // A string list is Latin-1 whatever the flag.
    EXPECT_EQ(recordsOf([](CNetMessage& m) { m.PutStringList(0, { "A" }); }, true),
        (le({ 0, DT_STRINGARRAY, 0, 4 }) + Bytes { 0x41, 0x00, 0x00, 0 }));
}

TEST(WireFormat, ImageGrowth)
{
    testing::RecordingCommsHost host;
    CAgentMessage message(TransportPolicy::console(), host);
    EXPECT_EQ(message.GetCapacity(), CNetMessage::kInlineCapacity);
    // The header, the record's four words and the data need 16 + 16 + 9000 = 9032 bytes, and the
    // capacity grows to exactly that.
    const Bytes big(9000, 1);
    message.PutBinary(0, big.data(), big.size());
    EXPECT_EQ(message.GetCapacity(), 9032u);

    message.Reset(1);
    EXPECT_EQ(message.GetCapacity(), 8000u);
    // The 32 bytes taken off are the message header and the record's own words, so the image ends
    // at 7990, ten bytes short of the capacity.
    const Bytes filler(7990 - 32, 0); // padding keeps its exact length
    message.AddField(0, DT_NONE, 0, filler.data(), filler.size());
    ASSERT_EQ(message.GetImage().size(), 7990u);
    EXPECT_EQ(message.GetCapacity(), 8000u);
    // A UINT record takes 20 bytes, which brings the image to 8010 and over the 8000. Here the
    // buffer grows well past the need, unlike the exact growth above.
    message.PutUInt(0, 1);
    EXPECT_EQ(message.GetCapacity(), 16'006u);
}

TEST_F(SentImage, EmptyPlainMessageIsSixteenBytes)
{
    CAgentMessage message(TransportPolicy::console(), host);
    message.SetEncryption(kModeSendPlain);
    message.Reset(9);
    // A plain message gets no padding record, so the header is the whole image.
    EXPECT_EQ(sendAndCapture(message), le({ 16, 0, 0, 9 }));
}

TEST_F(SentImage, EmptyModeTwoMessageIsFortyBytes)
{
    CAgentMessage message(TransportPolicy::console(), host);
    message.SetEncryption(kModeMessageKey);
    message.Reset(1);
    const Bytes image = sendAndCapture(message);
    // An encrypted message gets a DT_NONE padding record even when empty: 16 header bytes + 16
    // record words + 8 zero bytes = 40.
    ASSERT_EQ(image.size(), 40u);
    // Compared before decryption, which shows that the header travels unencrypted.
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 16), le({ 40, 2, 0, 1 }));
    EXPECT_EQ(decrypted(image), le({ 40, 2, 0, 1, 0, DT_NONE, 0, 8, 0, 0 }));
}

TEST_F(SentImage, ABodyAlreadyAMultipleOfEightStillGetsEightPaddingBytes)
{
    CAgentMessage message(TransportPolicy::console(), host);
    message.Reset(4);
    message.PutUIntArray(0, std::vector<std::uint32_t> { 1, 2 }); // 16 + 24 = 40 bytes
    const Bytes image = decrypted(sendAndCapture(message));
    // The body of 24 bytes already fits the cipher's 8-byte blocks, yet the padding record is
    // added with 8 data bytes: 40 + 16 + 8 = 64.
    EXPECT_EQ(image, le({ 64, 2, 0, 4, 0, DT_UINTARRAY, 0, 8, 1, 2, 0, DT_NONE, 0, 8, 0, 0 }));
}

TEST_F(SentImage, ModeThreeUsesTheSessionStringInItsKey)
{
    CAuthSvrMessage message(TransportPolicy::server(), host);
    message.SetSendSessionKey("SEND-SESSION");
    message.SetEncryption(kModeSessionKey);
    message.Reset(5);
    message.PutUInt(1, 1);
    const Bytes image = sendAndCapture(message);
    // The UINT record is 20 bytes, so the padding record carries 4 data bytes instead of 8: 20 +
    // 20 = 40, a multiple of eight.
    ASSERT_EQ(image.size(), 16u + 20 + 20);
    EXPECT_EQ(decrypted(image, "SEND-SESSION"), le({ 56, 3, 0, 5, 1, DT_UINT, 0, 4, 1, 0, DT_NONE, 0, 4, 0 }));
}

TEST_F(SentImage, CompressionOnlyFromTwoHundredFiftySixBodyBytes)
{
    CAgentMessage message(TransportPolicy::console(), host);
    message.SetEncryption(kModeSendPlain);
    message.Reset(3);
    message.SetCompression(true);
    // 16 + 236 = 252 body bytes stay below the limit, so the image keeps its 268 bytes. The flag
    // for the request travels all the same, without kFlagCompressed.
    message.PutBinary(0, Bytes(236, 'a').data(), 236); // body of 252 bytes
    Bytes image = sendAndCapture(message);
    EXPECT_EQ(image.size(), 268u);
    EXPECT_EQ(loadLe32(image.data() + kFlagsOffset), kFlagCompressionRequested);

    message.Reset(3);
    message.SetCompression(true);
    message.PutBinary(0, Bytes(240, 'a').data(), 240); // body of 256 bytes
    // Taken before Send so that the prediction can be checked against the size that really
    // travels.
    const std::size_t predicted = message.GetCompressedSize();
    EXPECT_LT(predicted, 272u);
    EXPECT_EQ(message.GetImage().size(), 272u); // predicting leaves the message as it was
    image = sendAndCapture(message);
    EXPECT_EQ(image.size(), predicted);
    EXPECT_LT(image.size(), 272u);
    // The size word in the header is that of the compressed image, not of the message as built.
    EXPECT_EQ(loadLe32(image.data()), image.size());
    EXPECT_EQ(loadLe32(image.data() + kFlagsOffset), kFlagCompressionRequested | kFlagCompressed);
    EXPECT_EQ(message.GetSizes().beforeCompression, 272u);
    EXPECT_EQ(message.GetSizes().afterCompression, image.size());
}

TEST_F(SentImage, ACompressedEncryptedBodyIsZeroPaddedToEightBytes)
{
    CAgentMessage message(TransportPolicy::console(), host);
    message.Reset(3);
    message.SetCompression(true);
    message.PutBinary(0, Bytes(3000, 'a').data(), 3000);
    const Bytes image = sendAndCapture(message);
    EXPECT_EQ(image.size() % 8, 0u);
    EXPECT_EQ(loadLe32(image.data() + kEncryptionOffset), kModeMessageKey);
    // The padding record is added before compression and counts in this size: header, binary
    // record of 16 + 3000, then 16 + 8, because 3016 is a multiple of eight.
    EXPECT_EQ(message.GetSizes().beforeCompression, 16u + 16 + 3000 + 16 + 8);
    // The size after compression leaves out the zero bytes added for the cipher. These two lines
    // bound them to between 0 and 7.
    EXPECT_LE(message.GetSizes().afterCompression, image.size());
    EXPECT_GT(message.GetSizes().afterCompression + 8, image.size());
}

TEST_F(SentImage, RequestedModesAndTheModesThatTravel)
{
    // For this message class every request from 0 to 3 in the table travels as mode 2, including
    // 3, which CAuthSvrMessage does send as 3. The requests 4, 5 and 9 travel as mode 0, without
    // encryption or padding.
    const std::pair<std::uint32_t, std::uint32_t> cases[]
        = { { 0, 2 }, { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 0 }, { 5, 0 }, { 9, 0 } };
    for (const auto& [requested, sent] : cases) {
        CAgentMessage message(TransportPolicy::console(), host);
        message.SetEncryption(requested);
        message.Reset(2);
        const Bytes image = sendAndCapture(message);
        EXPECT_EQ(loadLe32(image.data() + kEncryptionOffset), sent) << "requested " << requested;
        EXPECT_EQ(image.size(), sent == 0 ? 16u : 40u);
    }
}

} // namespace wire_format_test
} // namespace tw::net
