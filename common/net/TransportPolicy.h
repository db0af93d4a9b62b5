#pragma once
// TransportPolicy: the two revisions of the message transport, one source.
//
// Console revision (the console towards the authorization server and agents):
// sends check the connection first and retry failed socket calls; receives
// retry calls that would block, check the header before reading the body,
// drain and drop a bad message, refuse a body that does not inflate, check
// opcodes and report parse failures; mode 3 takes its session strings from
// the per-socket maps.
//
// Server revision (the authorization server): blocking reads, a failed send
// call ends the send, no reports beyond the message kind's error, a body that
// does not inflate is parsed as received, opcode-1000 messages are kept
// unparsed, session strings come only from the message object. Both refuse a
// header that announces more than kMaxMessageSize bytes.

#include <chrono>

namespace tw::net {

struct TransportPolicy {
    enum class Revision { Console, Server };

    Revision revision = Revision::Console;
    // Console: a socket call that would block is retried every `retryStep`
    // until `retryLimit` has passed; then it counts as failed.
    std::chrono::milliseconds retryStep { 100 };
    std::chrono::milliseconds retryLimit { 10'000 };
    // Console: a bad message is drained until the peer is silent this long.
    std::chrono::milliseconds drainTimeout { 1000 };

    static TransportPolicy console() { return {}; }
    static TransportPolicy server() { return { Revision::Server }; }

    bool isConsole() const { return revision == Revision::Console; }
};

} // namespace tw::net
