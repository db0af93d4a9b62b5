#pragma once
// A GSM phone for the tests: a pseudo-terminal whose slave side the modem
// driver opens by name, and a thread on the master side that collects each
// command exactly as written and answers it from a script. Commands end
// with "\r" ("ATZ", "AT+CMGF=?"), "\r\n" (the other AT commands) or Ctrl-Z
// (a PDU). An empty answer is silence. The thread ends with the object.

#include "platform/posix/UniqueFd.h"

#include <pty.h>
#include <unistd.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw::alarms::sms_test {

class PtyPhone {
public:
    using Script = std::function<std::string(const std::string& command)>;

    // The answers of a phone that takes everything.
    static std::string Obliging(const std::string& command)
    {
        if (command.starts_with("AT+CMGF=?"))
            return "+CMGF: (0,1)\r\nOK\r\n";
        if (command.starts_with("AT+CSMS=0"))
            return "+CSMS: 1,1,1\r\nOK\r\n";
        if (command.starts_with("AT+CMGS="))
            return "> ";
        if (!command.starts_with("AT"))
            return "+CMGS: 12\r\n\r\nOK\r\n";
        return "OK\r\n";
    }

    explicit PtyPhone(Script script = Obliging)
        : m_script(std::move(script))
    {
        int master = -1;
        int slave = -1;
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
            m_master.reset(master);
            m_slave.reset(slave);
            m_path = ::ttyname(slave);
        }
        m_thread = std::thread([this] { run(); });
    }
    ~PtyPhone()
    {
        m_stop = true;
        m_thread.join();
    }
    PtyPhone(const PtyPhone&) = delete;
    PtyPhone& operator=(const PtyPhone&) = delete;

    // The slave side's device path.
    const std::string& Path() const { return m_path; }
    // The port name of it ("/dev/pts/N:").
    std::string Port() const { return m_path + ":"; }
    std::vector<std::string> Commands() const
    {
        const std::lock_guard lock(m_mutex);
        return m_commands;
    }
    // The commands that are PDUs (ended by Ctrl-Z), in order.
    std::vector<std::string> Pdus() const
    {
        std::vector<std::string> pdus;
        for (const std::string& command : Commands()) {
            if (command.ends_with("\x1A"))
                pdus.push_back(command);
        }
        return pdus;
    }

private:
    static bool complete(const std::string& pending)
    {
        if (pending.starts_with("ATZ") || pending.starts_with("AT+CMGF=?"))
            return pending.ends_with("\r");
        if (pending.starts_with("AT"))
            return pending.ends_with("\r\n");
        return pending.ends_with("\x1A");
    }

    void run()
    {
        std::string pending;
        while (!m_stop) {
            pollfd entry { m_master.get(), POLLIN, 0 };
            if (::poll(&entry, 1, 20) <= 0)
                continue;
            char buffer[256];
            const ssize_t got = ::read(m_master.get(), buffer, sizeof buffer);
            if (got <= 0) {
                // No slave side open: wait for the next opening.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            pending.append(buffer, std::size_t(got));
            if (!complete(pending))
                continue;
            {
                const std::lock_guard lock(m_mutex);
                m_commands.push_back(pending);
            }
            const std::string answer = m_script(pending);
            pending.clear();
            if (!answer.empty() && ::write(m_master.get(), answer.data(), answer.size()) < 0)
                continue;
        }
    }

    Script m_script;
    UniqueFd m_master;
    UniqueFd m_slave;
    std::string m_path;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_commands;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

} // namespace tw::alarms::sms_test
