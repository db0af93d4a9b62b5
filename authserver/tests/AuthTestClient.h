#pragma once
// A client of the authorization server for tests and benchmarks, built on the
// message layer: one connection to 127.0.0.1, one CAuthSvrMessage for
// requests and replies, the console's side of the challenge and response
// (the same labels, Blowfish and digest), and raw sends for requests that a
// well-behaved client never makes (modes 1 and 5, malformed records).
//
// The message uses the server revision of the transport, so that session
// strings set on it are used as they are (no per-socket maps).

#include "platform/posix/UniqueFd.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/net/AuthSvrMessage.h"

namespace tw::authserver::testing {

class AuthTestClient {
public:
    explicit AuthTestClient(std::uint16_t port);
    ~AuthTestClient();
    AuthTestClient(const AuthTestClient&) = delete;
    AuthTestClient& operator=(const AuthTestClient&) = delete;

    bool IsConnected() const { return m_socket.isValid(); }
    void Close();

    net::CAuthSvrMessage& Message() { return *m_message; }
    // Resets the message for a request with the opcode; the mode is the
    // client's current one (2 at first, 3 after a mode-3 secure link).
    net::CAuthSvrMessage& Request(std::uint32_t opcode);
    // Sends the request and receives the reply into the message.
    bool Transact();
    // Sends the request only.
    bool SendOnly();
    // Receives one message into the message object.
    bool Receive();
    // Sends the message's fields as they stand with the given header mode,
    // without the sender's padding or cipher (mode 1 is complemented).
    bool SendRaw(std::uint32_t mode);
    bool SendBytes(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> ReceiveBytes(std::size_t count);
    // True when the server has closed the connection (a read returns nothing);
    // false when a byte arrives or the receive time-out passes first.
    bool PeerClosed();
    // Receives (replies, PeerClosed) give up after `time`; none by default.
    void SetReceiveTimeout(std::chrono::seconds time);

    // Opcodes 14 and 15 with the client's keys; true when both succeeded.
    // With `mode3` the client then sends and expects encryption mode 3.
    bool SecureLink(const std::vector<std::string>& keys, bool mode3, std::string* error = nullptr);
    // SecureLink with the keys and opcode 9 with the user and computer.
    bool LogOn(const std::vector<std::string>& keys, const std::string& user, const std::string& computer = "PC");

    // Status and text of the last reply (UINT 1, String 5).
    std::uint32_t Status() const;
    std::string Text() const;

private:
    UniqueFd m_socket;
    std::uint32_t m_mode = 2;
    std::unique_ptr<net::CAuthSvrMessage> m_message;
};

} // namespace tw::authserver::testing
