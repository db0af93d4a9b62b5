#pragma once
// A directory on 127.0.0.1 holding one group whose members it hands out in
// ranges, as a directory with a limit on the values of one answer does
// (Active Directory's MaxValRange): a base search for "member" is answered
// with the first `rangeSize` members under "member;range=0-<last>", one for
// "member;range=<first>-*" with the next ones, and the last range ends in
// "*". A search for other attributes finds the group without attributes.
// Anonymous, without TLS; it ends a connection at anything but a search. It
// serves on its own thread until it is destroyed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/UniqueFd.h"

namespace quenra_ldap_test {

class RangedMemberServer {
public:
    RangedMemberServer(std::string group, std::vector<std::string> members, std::size_t rangeSize);
    ~RangedMemberServer();
    RangedMemberServer(const RangedMemberServer&) = delete;
    RangedMemberServer& operator=(const RangedMemberServer&) = delete;

    // Empty when no listener could be opened.
    std::string uri() const;

private:
    void serve();
    void answer(int connection);
    std::string reply(int messageId, const std::vector<std::string>& attributes) const;

    std::string m_group;
    std::vector<std::string> m_members;
    std::size_t m_rangeSize;
    tw::UniqueFd m_listener;
    std::uint16_t m_port = 0;
    tw::UniqueFd m_stopRead;
    tw::UniqueFd m_stopWrite;
    std::thread m_thread;
};

} // namespace quenra_ldap_test
