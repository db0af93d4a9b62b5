#pragma once
// A stand-in for the authorization server on 127.0.0.1, for replies the real
// server never gives (a sealed key for another nonce, a refusal without a
// text). It serves one connection at a time: each request is received into
// a server-side CAuthSvrMessage, the script turns it into the reply in place
// (Clear, then the reply's fields) and the reply is sent, twice over for
// the opcode AnswerTwice names.

#include "console/connections/tests/LoopbackListener.h"

#include "common/net/AuthSvrMessage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace tw::connections::testing {

class ScriptedAuthPeer {
public:
    using Script = std::function<void(net::CAuthSvrMessage& message)>;

    explicit ScriptedAuthPeer(Script script);
    ~ScriptedAuthPeer();
    ScriptedAuthPeer(const ScriptedAuthPeer&) = delete;
    ScriptedAuthPeer& operator=(const ScriptedAuthPeer&) = delete;

    std::uint16_t Port() const { return m_listener.Port(); }
    // Connections accepted so far.
    int Connections() const { return m_connections; }
    // Each reply to a request of `opcode` goes out twice, in one write.
    void AnswerTwice(std::uint32_t opcode) { m_twice = opcode; }

private:
    void Serve();

    Script m_script;
    LoopbackListener m_listener;
    std::atomic<int> m_connections { 0 };
    std::atomic<std::uint32_t> m_twice { 0 };
    std::thread m_thread;
};

} // namespace tw::connections::testing
