// The bytes a fixed set of messages travels as, and the image each decodes
// back to, pinned by their SHA-256: any change to encoding, compression or
// encryption that alters a single byte fails here. Message texts and keys are
// fixed and the cipher's vector is constant, so every image is reproducible.

#include "common/net/AuthSvrFields.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/tests/NetTestSupport.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <future>
#include <string>
#include <vector>

namespace tw::net {
namespace message_image_test {

using Bytes = std::vector<std::uint8_t>;

// Writes two lower-case digits for each byte, high half first: 0xb2 gives kDigits[11] and
// kDigits[2], "b2". The pinned hashes are lower case too, and the comparison is by exact text.
std::string sha256Hex(std::span<const std::uint8_t> bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(bytes.data(), bytes.size(), digest);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

enum class Body { Small, Kilobyte, Large, Unicode };

std::vector<std::string> bodyLines(std::size_t count)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back("Line " + std::to_string(i) + " = {{Disk free space}} on server " + std::to_string(i % 17));
    return lines;
}

// Slots are numbered separately for each kind of field, so index 1 can hold a blob in one body and
// a string list in another. Every body carries the status 7, which the test reads back at the end
// of a round.
void fill(CNetMessage& message, Body body)
{
    message.PutUInt(authsvr::reply::kStatus.index, 7);
    message.PutBool(2, true);
    switch (body) {
    case Body::Small:
        message.PutString(3, "User Accounts.txt");
        // Five bytes do not fill a whole number of 32-bit words, so this body also pins how an odd
        // length is carried.
        message.PutBlob(1, "\x01\x02\x03\x04\x05", 5);
        break;
    case Body::Kilobyte:
        // The literal is split because a \x escape takes every hex digit that follows: "\x9Fe"
        // would be a single escape, not a byte and the letter e. The euro sign has no Latin-1
        // byte, and the cases using this body send without Unicode, so their hashes also pin what
        // becomes of it.
        message.PutString(4,
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC");
        message.PutStringArray(0, bodyLines(20));
        // Empty entries at both ends must not be dropped or taken for the end of the list.
        message.PutStringList(1, { "", "second", "" });
        break;
    case Body::Large: {
        // 1400 lines come to about 60,000 characters, enough that a send may have to wait for its
        // reader.
        message.PutStringArray(0, bodyLines(1400));
        // The bytes of 0x01020304 all differ, so a change of byte order would alter the image.
        const std::vector<std::uint32_t> words = { 1, 0xFFFFFFFFu, 0x01020304u, 0 };
        message.PutUIntArray(2, words);
        break;
    }
    case Body::Unicode: {
        std::vector<std::string> lines = bodyLines(30);
        // Holds characters outside Latin-1 next to accented ones; the empty entry after it ends
        // the array.
        lines.push_back("\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9t\xC3\xA9");
        lines.emplace_back();
        message.PutStringArray(0, lines);
        message.PutBinary(0, "binary bytes", 12);
        break;
    }
    }
}

// One body with the settings it is sent under. The two hashes are equal when the image is neither
// encrypted nor compressed, since receiving then has nothing to undo.
struct Case {
    const char* name;
    Body body;
    std::uint32_t requestedMode; // kModeSendPlain travels as mode 0
    bool compression;
    bool unicode;
    const char* wireHash; // the image as sent
    const char* decodedHash; // the image after receiving: decrypted and inflated
};

// GoogleTest finds this by argument lookup and prints the name in failure messages in place of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const std::string kSendSession = "2F6A0C11D93E4B7A8C5D6E7F8091A2B3";

class MessageImages : public ::testing::TestWithParam<Case> {
protected:
    testing::LoopbackPair pair;
    // Sender and receiver report to this one host, so the check for errors at the end covers both.
    testing::RecordingCommsHost host;
};

// Each message is sent and received twice on the same objects and thread:
// the second round travels through whatever the first left behind.
TEST_P(MessageImages, TravelAndDecodeAsPinned)
{
    const Case& c = GetParam();
    CAuthSvrMessage sender(TransportPolicy::server(), host);
    CAuthSvrMessage receiver(TransportPolicy::server(), host);
    // The receiver is given the session key and nothing else. Mode, compression and Unicode it has
    // to take from the image itself.
    receiver.SetReceiveSessionKey(kSendSession);
    for (int round = 0; round < 2; ++round) {
        sender.SetEncryption(c.requestedMode);
        sender.SetUnicode(c.unicode);
        // Reset must drop the fields of the previous round. If any were left, the second image
        // would hold them twice and miss the hash that both rounds share.
        sender.Reset(12);
        sender.SetCompression(c.compression);
        sender.SetSendSessionKey(kSendSession);
        fill(sender, c.body);

        // Large images need a reader while they are sent.
        auto wire = std::async(std::launch::async, [&] { return testing::LoopbackPair::receiveImage(pair.server()); });
        std::string holder;
        ASSERT_TRUE(sender.Send(pair.client(), holder)) << holder;
        // Waits for the reader to finish. These are the bytes as they crossed the socket, taken
        // before any decoding.
        const Bytes image = wire.get();
        EXPECT_EQ(sha256Hex(image), c.wireHash) << "round " << round;

        // The reader has used up the first copy, so the same bytes are sent again for the
        // receiver. This runs on another thread because a large image may not fit in the socket
        // buffers until Receive drains them.
        auto sent = std::async(std::launch::async, [&] { testing::LoopbackPair::sendRaw(pair.client(), image); });
        ASSERT_TRUE(receiver.Receive(pair.server(), holder)) << holder;
        // Ends the sending thread and passes on any exception it threw.
        sent.get();
        EXPECT_EQ(sha256Hex(receiver.GetImage()), c.decodedHash) << "round " << round;
        // The hash covers the image; this shows that its fields were also parsed into slots.
        EXPECT_EQ(receiver.GetUInt(authsvr::reply::kStatus.index), 7u);
    }
    EXPECT_TRUE(host.errors().empty());
}

// A decoded hash cannot be borrowed from another case with the same body. The five kilobyte cases
// carry the same fields but decode to five different images, so a decoded image still depends on
// the mode and compression it was sent with. Unicode is switched on just for the Unicode body. A
// deliberate change of format means new hashes here, and peers that still use the old format would
// no longer match.
INSTANTIATE_TEST_SUITE_P(Pinned, MessageImages,
    ::testing::Values(Case { "plain small", Body::Small, kModeSendPlain, false, false,
                          "b2e65f7bae25ee567acee4902e0b886243222122432618d5bd17815e87792b36",
                          "b2e65f7bae25ee567acee4902e0b886243222122432618d5bd17815e87792b36" },
        Case { "plain kilobyte compressed", Body::Kilobyte, kModeSendPlain, true, false,
            "fa957b36fc3b9be0f8730d1d54f0c40c7137fef24126936dce237a6b902854b7",
            "2d513ac180ed7f787fb7881e3c5a0cc805046efe44e429218ba1f39eb120282a" },
        Case { "plain large", Body::Large, kModeSendPlain, false, false,
            "4387cb99ce32ebb3c2efd818385cb4e04fc3c1fd05db0a9b5e681bc0e69e7020",
            "4387cb99ce32ebb3c2efd818385cb4e04fc3c1fd05db0a9b5e681bc0e69e7020" },
        Case { "plain large compressed", Body::Large, kModeSendPlain, true, false,
            "20078541cf3749f4a5afb986eaf9d210430833673ce685a032bffadc53962f5c",
            "df6b0990af16919b77d3c2dde7131786b2ab5776baf1a7e5b97fe600b3060d0d" },
        Case { "message key small compressed", Body::Small, kModeMessageKey, true, false,
            "f539954209e750aa39aa72751e7928babfc7d9ca745b1fa83ba2826f3827c780",
            "32c9ea286a49ff423e2eff1c730fc71209501f39479a625b7837211b52b2bc99" },
        Case { "message key kilobyte", Body::Kilobyte, kModeMessageKey, false, false,
            "11d74159a7ea8b617b59af29afe51633cf85d028c5194e004fba9d78c3bb1773",
            "3f60fda18139d39c215e15b6d2e678ad6207a23b13084f29bea02a54c23d9684" },
        Case { "message key kilobyte compressed", Body::Kilobyte, kModeMessageKey, true, false,
            "bbba1209e7804d9f51bab09593ddafbc1dd89f7963c450b994078d3cf6b49b03",
            "2e6ab984fda82e033288c77c6ff49c89de59fbc28d955a01bce232297bb055ec" },
        Case { "message key large compressed", Body::Large, kModeMessageKey, true, false,
            "2afe425883e3cde28f692de2ea42df93b8c807a909130ff97a709ddd0a1af12c",
            "8f94f1aef44061502262a70c0af2fbe34fc1999b01ad8018c91651d130c393a4" },
        Case { "message key unicode compressed", Body::Unicode, kModeMessageKey, true, true,
            "433b781b8a9c73a1f0b77e4003887ef0ba9e6a00bf26896e307fea6ec5b99998",
            "d57af76658c0c089d2064c77e6de9c3e39642667820aa02b1265a1f485c23526" },
        Case { "session key kilobyte", Body::Kilobyte, kModeSessionKey, false, false,
            "452d06278c3350b91683cc2872f49d3c61b8eab80341da8a53a185892f2e5044",
            "556f2b6f8042117051376859bb6c512fc8a17100696a0e7197b2f66ff2601ceb" },
        Case { "session key kilobyte compressed", Body::Kilobyte, kModeSessionKey, true, false,
            "a9713f27d213b6402a4f6f31a88136aee86f994a22bf8465f758e6e0d8465b7a",
            "eafd016043ab24ebe0509ba87c76a96bd43a71370a26404a86ae131c193f8860" },
        Case { "session key large", Body::Large, kModeSessionKey, false, false,
            "01c523a41ed5c63c2d35d02ae2e673fdb41fd2c7e97be0768e239853576dc31e",
            "60cf7fc4e0625aadad4a59c884da881f0826c4c6587a884e80753d46119aa5f1" },
        Case { "session key unicode", Body::Unicode, kModeSessionKey, false, true,
            "2148037c063f42792edad3924b2ee5b37770c99e41692fa840426bbfb54d0f44",
            "8716c10aed1acf82d9df1ae6def3bda6b2786c7050301fe21d6dd868e7dafaf3" }));

} // namespace message_image_test
} // namespace tw::net
