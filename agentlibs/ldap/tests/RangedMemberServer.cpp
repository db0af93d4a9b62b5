/*
 * Speaks just enough LDAP over a loopback socket to answer binds and searches from one in-memory
 * member list. The constructor opens the listener and a stop pipe, then starts the thread; serve()
 * accepts one connection at a time and answer() loops over its requests. Each request is read
 * whole, decoded with liblber and answered through reply() or a fixed bind response. Each wait for
 * input also watches the stop pipe, which is how the destructor ends the thread.
 */
#include "agentlibs/ldap/tests/RangedMemberServer.h"

#include <fcntl.h>
#include <lber.h>
#include <ldap.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "testing/Loopback.h"

namespace quenra_ldap_test {

namespace ranged_member_server {

// Waits for `fd` to be readable; false once the stop pipe is.
bool waitFor(int fd, int stop)
{
    // Stop wins when both descriptors are ready. An error or hangup on `fd` alone still returns
    // true, so the following recv or accept reports it.
    pollfd watched[] { { fd, POLLIN, 0 }, { stop, POLLIN, 0 } };
    while (::poll(watched, 2, -1) < 0)
        if (errno != EINTR)
            return false;
    return (watched[1].revents & (POLLIN | POLLHUP)) == 0;
}

bool readExactly(int fd, int stop, unsigned char* bytes, std::size_t length)
{
    // recv may deliver less than asked, so it repeats until `length` bytes are in. A closed peer
    // (0) or an error gives up; a zero length succeeds without waiting.
    for (std::size_t done = 0; done < length;) {
        if (!waitFor(fd, stop))
            return false;
        const ssize_t got = ::recv(fd, bytes + done, length - done, 0);
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// One whole LDAP message (a DER SEQUENCE), or nothing at the end.
std::string readMessage(int fd, int stop)
{
    unsigned char head[2];
    if (!readExactly(fd, stop, head, 2) || head[0] != 0x30)
        return {};
    std::string message(reinterpret_cast<const char*>(head), 2);
    std::size_t length = head[1];
    // With the high bit set, the low seven bits count the length octets that follow: 0x82 0x01
    // 0x2C means two octets and a length of 300. Without it the byte is the length itself. A count
    // of 0, the indefinite form, is refused, and so is one above 4.
    if ((head[1] & 0x80) != 0) {
        const std::size_t count = head[1] & 0x7F;
        unsigned char octets[4];
        if (count == 0 || count > sizeof octets || !readExactly(fd, stop, octets, count))
            return {};
        message.append(reinterpret_cast<const char*>(octets), count);
        length = 0;
        for (std::size_t i = 0; i < count; ++i)
            length = (length << 8) | octets[i];
    }
    // Caps a message at 1 MiB before the peer's length is used to allocate the body.
    if (length > (1U << 20))
        return {};
    std::string body(length, '\0');
    if (!readExactly(fd, stop, reinterpret_cast<unsigned char*>(body.data()), length))
        return {};
    // The header stays in front because the decoder needs the complete element, tag and length
    // included.
    return message + body;
}

// The bytes of an encoded element, or nothing when it cannot be encoded.
std::string flattened(BerElement* ber)
{
    berval bytes {};
    std::string text;
    // With a last argument of 0 the berval points into the encoder's own buffer, so the text must
    // be copied before ber_free. Unbalanced braces in the ber_printf formats also make this fail.
    if (ber_flatten2(ber, &bytes, 0) == 0)
        text.assign(bytes.bv_val, bytes.bv_len);
    ber_free(ber, 1);
    return text;
}

} // namespace ranged_member_server

RangedMemberServer::RangedMemberServer(std::string group, std::vector<std::string> members, std::size_t rangeSize)
    : m_group(std::move(group))
    , m_members(std::move(members))
    , m_rangeSize(rangeSize)
{
    tw::testsupport::ListeningSocket listener = tw::testsupport::listenLoopback();
    int pipeEnds[2];
    // On failure the port stays 0 and no thread starts, which uri() and the destructor both rely
    // on.
    if (!listener.socket.isValid() || ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    m_listener = std::move(listener.socket);
    m_port = listener.port;
    m_stopRead = tw::UniqueFd(pipeEnds[0]);
    m_stopWrite = tw::UniqueFd(pipeEnds[1]);
    // Started last, as serve() uses the listener and the pipe's read end at once.
    m_thread = std::thread([this] { serve(); });
}

RangedMemberServer::~RangedMemberServer()
{
    // Hanging up the pipe wakes the thread from either wait; joining first would block for good.
    m_stopWrite.reset();
    if (m_thread.joinable())
        m_thread.join();
}

std::string RangedMemberServer::uri() const
{
    return m_port == 0 ? std::string() : "ldap://127.0.0.1:" + std::to_string(m_port);
}

void RangedMemberServer::serve()
{
    while (ranged_member_server::waitFor(m_listener.get(), m_stopRead.get())) {
        const tw::UniqueFd connection(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.isValid())
            answer(connection.get());
    }
}

void RangedMemberServer::answer(int connection)
{
    using namespace ranged_member_server;
    for (;;) {
        const std::string message = readMessage(connection, m_stopRead.get());
        if (message.empty())
            return;
        berval bytes { message.size(), const_cast<char*>(message.data()) };
        BerElement* request = ber_init(&bytes);
        if (request == nullptr)
            return;
        ber_int_t id = 0;
        ber_len_t length = 0;
        // Enters the outer sequence and takes the message id, which every response must repeat.
        // The tag peeked next names the operation.
        ber_tag_t tag = ber_scanf(request, "{i", &id);
        if (tag != LBER_ERROR)
            tag = ber_peek_tag(request, &length);
        berval base {};
        ber_int_t scope = 0, deref = 0, sizeLimit = 0, timeLimit = 0, typesOnly = 0;
        char** names = nullptr;
        // `m` points into the request's buffer and needs no free, `x` skips the filter, and `v`
        // allocates the attribute names, freed below. Base, scope and filter are never compared
        // with the group.
        const bool search = tag == LDAP_REQ_SEARCH
            && ber_scanf(request, "{meeiibx{v}", &base, &scope, &deref, &sizeLimit, &timeLimit, &typesOnly, &names)
                != LBER_ERROR;
        std::vector<std::string> attributes;
        for (char** name = names; name != nullptr && *name != nullptr; ++name)
            attributes.emplace_back(*name);
        ber_memvfree(reinterpret_cast<void**>(names));
        ber_free(request, 1); // ber_init made its own copy of the bytes
        std::string answered;
        if (tag == LDAP_REQ_BIND) {
            BerElement* bound = ber_alloc_t(LBER_USE_DER);
            // `t` sets the tag of the element that follows, so the inner sequence becomes the bind
            // response. The bind's contents are not read: each one succeeds.
            ber_printf(bound, "{it{ess}}", id, LDAP_RES_BIND, LDAP_SUCCESS, "", "");
            answered = flattened(bound);
        } else if (search) {
            answered = reply(id, attributes);
        } else {
            return;
        }
        if (!tw::testsupport::sendAll(connection, answered.data(), answered.size()))
            return;
    }
}

std::string RangedMemberServer::reply(int messageId, const std::vector<std::string>& attributes) const
{
    using namespace ranged_member_server;
    // The first member asked for: 0 for "member", N for "member;range=N-*".
    std::optional<std::size_t> first;
    for (const std::string& name : attributes) {
        if (name == "member")
            first = 0;
        else if (name.starts_with("member;range=") && name.ends_with("-*"))
            first = std::stoul(name.substr(13, name.size() - 15));
    }
    BerElement* entry = ber_alloc_t(LBER_USE_DER);
    ber_printf(entry, "{it{s{", messageId, LDAP_RES_SEARCH_ENTRY, m_group.c_str());
    if (first && *first < m_members.size()) {
        // With five members and a range size of 2, "member" gives "range=0-1", then "range=2-*"
        // gives "range=2-3" and "range=4-*" gives "range=4-*". A list that fits whole from 0 keeps
        // the plain name "member".
        const std::size_t end = std::min(m_members.size(), *first + m_rangeSize);
        std::string name = "member";
        if (*first > 0 || end < m_members.size())
            name += ";range=" + std::to_string(*first) + "-"
                + (end == m_members.size() ? std::string("*") : std::to_string(end - 1));
        ber_printf(entry, "{s[", name.c_str());
        for (std::size_t i = *first; i < end; ++i)
            ber_printf(entry, "s", m_members[i].c_str());
        ber_printf(entry, "]}");
    }
    // Closes the attribute list, the entry and the message; the list is present even when no
    // attribute was written.
    ber_printf(entry, "}}}");
    BerElement* done = ber_alloc_t(LBER_USE_DER);
    ber_printf(done, "{it{ess}}", messageId, LDAP_RES_SEARCH_RESULT, LDAP_SUCCESS, "", "");
    return flattened(entry) + flattened(done);
}

} // namespace quenra_ldap_test
