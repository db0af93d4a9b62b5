/*
 * Drives one loopback connection to the authorization server through a single message object that
 * holds the outgoing request and then the reply that takes its place. Request prepares that
 * object, the caller puts fields in, and Transact, or SendOnly followed by Receive, moves it over
 * the socket; Status and Text then read the reply. SecureLink runs the two-step challenge exchange
 * on top of this and can switch the mode that later Request calls use, and LogOn adds a user
 * registration. SendRaw and SendBytes write to the socket past the message layer's own send.
 */
#include "authserver/tests/AuthTestClient.h"

#include "common/net/Blowfish.h"
#include "common/net/CommsHost.h"
#include "common/net/Md5Digest.h"
#include "common/net/ProtocolConstants.h"
#include "common/net/WireFormat.h"
#include "testing/Loopback.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::authserver::testing {

namespace authsvr = tw::net::authsvr;

namespace {

std::vector<std::uint8_t> encrypted(std::string_view label, const std::string& key, std::vector<std::uint8_t> bytes)
{
    // The label goes in front of the key, so an answer depends on the side that gives it as well
    // as on the key. The vector is the function's own copy, so the caller's challenge stays intact
    // for the next key.
    net::CBlowfish cipher;
    cipher.SetKeyText(std::string(label) + key);
    cipher.Encrypt(bytes.data(), bytes.size());
    return bytes;
}

std::vector<std::uint8_t> patternBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    // A fixed pattern keeps runs repeatable. The cast keeps the low eight bits: index 1 gives 48,
    // and index 7 gives 270, stored as 14.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

} // namespace

AuthTestClient::AuthTestClient(std::uint16_t port)
    : m_socket(testsupport::connectLoopback(port))
    , m_message(std::make_unique<net::CAuthSvrMessage>(net::TransportPolicy::server(), net::stderrCommsHost()))
{
}

AuthTestClient::~AuthTestClient()
{
    Close();
}

void AuthTestClient::Close()
{
    m_socket.reset();
}

net::CAuthSvrMessage& AuthTestClient::Request(std::uint32_t opcode)
{
    m_message->SetEncryption(m_mode);
    m_message->Reset(opcode);
    return *m_message;
}

bool AuthTestClient::Transact()
{
    std::string holder;
    return m_message->SendReceive(m_socket.get(), holder);
}

bool AuthTestClient::SendOnly()
{
    return m_message->SendOnly(m_socket.get());
}

bool AuthTestClient::Receive()
{
    std::string holder;
    return m_message->Receive(m_socket.get(), holder);
}

bool AuthTestClient::SendRaw(std::uint32_t mode)
{
    const auto image = m_message->GetImage();
    std::vector<std::uint8_t> bytes(image.begin(), image.end());
    // The size and mode are patched into a copy of the image, so the message itself and the
    // client's current mode stay as they were.
    net::storeLe32(bytes.data() + net::kTotalSizeOffset, static_cast<std::uint32_t>(bytes.size()));
    net::storeLe32(bytes.data() + net::kEncryptionOffset, mode);
    // Only the bytes after the header are complemented (0x0F becomes 0xF0); the size and mode in
    // the header stay readable.
    if (mode == net::kModeInverted)
        for (std::size_t i = net::kHeaderSize; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    return SendBytes(bytes);
}

bool AuthTestClient::SendBytes(const std::vector<std::uint8_t>& bytes)
{
    // MSG_NOSIGNAL turns a write to a closed connection into a false result instead of a SIGPIPE
    // that would end the test program. A partial write counts as failure too.
    return ::send(m_socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::vector<std::uint8_t> AuthTestClient::ReceiveBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::size_t done = 0;
    // One recv may deliver only part of the data, so reading goes on until the count is reached.
    // End of stream, an error or the time-out ends it early, and the result is then shorter than
    // asked.
    while (done < count) {
        const ssize_t read = ::recv(m_socket.get(), bytes.data() + done, count - done, 0);
        if (read <= 0)
            break;
        done += static_cast<std::size_t>(read);
    }
    bytes.resize(done);
    return bytes;
}

bool AuthTestClient::PeerClosed()
{
    std::uint8_t byte = 0;
    const ssize_t read = ::recv(m_socket.get(), &byte, 1, 0);
    // Errors such as a connection reset count as closed; only an expired time-out does not. A byte
    // that does arrive is consumed.
    return read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

void AuthTestClient::SetReceiveTimeout(std::chrono::seconds time)
{
    const timeval limit { static_cast<time_t>(time.count()), 0 };
    ::setsockopt(m_socket.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

bool AuthTestClient::SecureLink(const std::vector<std::string>& keys, bool mode3, std::string* error)
{
    const std::vector<std::uint8_t> challenge = patternBytes(64);
    const std::vector<std::uint8_t> companion = patternBytes(32);
    net::CAuthSvrMessage& challengeRequest = Request(authsvr::kSvrChallenge);
    challengeRequest.Put(authsvr::handshake::kChallenge, challenge.data(), challenge.size());
    challengeRequest.Put(authsvr::handshake::kCompanion, companion.data(), companion.size());
    challengeRequest.Put(authsvr::handshake::kUseDomainKeys, false);
    if (!Transact() || Status() == 0) {
        if (error)
            *error = Text();
        return false;
    }

    // Which of the server's encrypted challenges one of our keys produces.
    const std::uint32_t serverCount = m_message->Get(authsvr::handshake::kResponseCount);
    // This reply's fields are copied out here and below, before Request resets the same message
    // for the second step.
    const std::vector<std::uint8_t> serverAnswers = m_message->Get(authsvr::handshake::kResponses);
    std::uint32_t serverKeyNumber = 0;
    std::size_t matchedKey = 0;
    for (std::size_t i = 0; i < keys.size() && serverKeyNumber == 0; ++i) {
        const std::vector<std::uint8_t> mine = encrypted(net::kAuthServerLabel, keys[i], challenge);
        // The answers lie end to end, 64 bytes each. The size test keeps the comparison inside the
        // data: with a count of 3 but 128 bytes, only the first two are compared.
        for (std::uint32_t w = 0; w < serverCount && (w + 1) * 64 <= serverAnswers.size(); ++w) {
            if (std::memcmp(mine.data(), serverAnswers.data() + w * 64, 64) == 0) {
                // Key numbers on the wire start at 1, so 0 is left to mean that no key matched.
                serverKeyNumber = w + 1;
                matchedKey = i;
                break;
            }
        }
    }

    const std::vector<std::uint8_t> serverChallenge = m_message->Get(authsvr::handshake::kChallenge);
    std::vector<std::uint8_t> responses;
    for (const std::string& key : keys) {
        const std::vector<std::uint8_t> response = encrypted(net::kAuthClientLabel, key, serverChallenge);
        responses.insert(responses.end(), response.begin(), response.end());
    }
    net::CAuthSvrMessage& responseRequest = Request(authsvr::kSvrResponse);
    responseRequest.Put(authsvr::handshake::kResponses, responses.data(), responses.size());
    responseRequest.Put(authsvr::handshake::kKeyNumber, serverKeyNumber);
    responseRequest.Put(authsvr::handshake::kResponseCount, static_cast<std::uint32_t>(keys.size()));
    responseRequest.Put(authsvr::handshake::kUseDomainKeys, false);
    if (!Transact() || Status() == 0) {
        if (error)
            *error = Text();
        return false;
    }
    const std::uint32_t accepted = m_message->Get(authsvr::handshake::kKeyNumber);
    // The server's number is checked against the key list before it is used as an index. Without a
    // match on both sides the mode stays unchanged, and the link still counts as made.
    if (mode3 && serverKeyNumber != 0 && accepted >= 1 && accepted <= keys.size()) {
        m_message->SetSendSessionKey(
            net::CMd5Digest::DigestText(std::string(net::kAuthClientLabel) + keys[accepted - 1]));
        // The two directions can rest on different keys: sending uses the key the server accepted,
        // receiving the one that reproduced the server's answer.
        m_message->SetReceiveSessionKey(
            net::CMd5Digest::DigestText(std::string(net::kAuthServerLabel) + keys[matchedKey]));
        m_mode = net::kModeSessionKey;
    }
    return true;
}

bool AuthTestClient::LogOn(const std::vector<std::string>& keys, const std::string& user, const std::string& computer)
{
    if (!SecureLink(keys, true))
        return false;
    net::CAuthSvrMessage& request = Request(authsvr::kRegisterUser);
    request.Put(authsvr::register_user::kUserName, user);
    request.Put(authsvr::register_user::kComputerName, computer);
    return Transact() && Status() == 1;
}

std::uint32_t AuthTestClient::Status() const
{
    return m_message->Get(authsvr::reply::kStatus);
}

std::string AuthTestClient::Text() const
{
    return m_message->Get(authsvr::reply::kErrorText);
}

} // namespace tw::authserver::testing
