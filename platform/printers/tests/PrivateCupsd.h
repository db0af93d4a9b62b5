#pragma once
// A CUPS scheduler of a test's own: cupsd in the foreground on a free
// loopback port (a fresh one when another program took the one picked) of
// 127.0.0.1 and, where the machine has it, of ::1, with its configuration,
// spool and logs in a temporary folder, every operation allowed without
// authentication, and file: device URIs. It stops with the object. Queues
// and jobs are added over IPP.

#include <cstdint>
#include <string>

#include "base/Result.h"
#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

namespace tw::testsupport {

class PrivateCupsd {
public:
    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // False, with the reason, where cupsd is missing or does not start.
    bool Started() const { return m_started; }
    const std::string& Reason() const { return m_reason; }
    // "127.0.0.1:<port>".
    std::string Server() const;
    std::uint16_t Port() const { return m_port; }
    // Whether it listens on ::1 as well.
    bool ListensOnIpv6() const { return m_ipv6; }

    // A raw queue printing to /dev/null, accepting jobs.
    Status AddPrinter(const std::string& name, const std::string& info, const std::string& location, bool shared);
    // Submits `text` as a job; its id.
    Result<int> SubmitJob(const std::string& printer, const std::string& title, const std::string& text);

private:
    // Picks a free port, writes cupsd.conf with it and returns it.
    std::uint16_t UseFreePort();

    TempFolder m_folder { "tw-cupsd" };
    ChildProcess m_cupsd;
    const bool m_ipv6;
    std::uint16_t m_port = 0;
    bool m_started = false;
    std::string m_reason;
};

} // namespace tw::testsupport
