#pragma once
// AgentLog: the agent's log. Every entry is one or more lines
// "DD-Mon-YYYY HH:MM:SS text" (UTC, English month names), written to standard
// error (the journal, under systemd) and appended to a log file when one is
// named. It is also the message layer's host: communication errors and
// traces of the transport land here.
//
// Thread-safe: each entry is written whole under one lock.

#include "common/net/CommsHost.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace tw::agent {

class AgentLog final : public net::CommsHost {
public:
    // `filePath` empty: no file. `toStandardError` false: the file only (and
    // nothing at all without a file); a file that cannot be opened turns
    // standard error on, and its first entry says why (a link at its name, a
    // file of another user, a file with another name or a FIFO, is not
    // opened, and a FIFO is not waited for). The log file is the owner's
    // only (mode 0600, also an older one of this user's): with tracing on it
    // holds every message, scripts included.
    // A file that later fails to take an entry (a full disk) is closed and
    // standard error turned on, with an entry that says why.
    AgentLog(const std::string& filePath, bool toStandardError);
    ~AgentLog() override;
    AgentLog(const AgentLog&) = delete;
    AgentLog& operator=(const AgentLog&) = delete;

    // False when a named file could not be opened (entries then go to
    // standard error only).
    bool IsFileOpen() const { return m_file != nullptr; }

    void Info(const std::string& text);
    // A title line and its lines, indented.
    void Lines(const std::string& title, const std::vector<std::string>& lines);

    // net::CommsHost
    void logError(const std::string& title, const std::vector<std::string>& lines) override;
    void logTrace(const std::string& title, const std::vector<std::string>& lines) override;
    bool traceReceived() const override { return false; }
    bool traceSent() const override { return false; }
    void notifyReceiving() override { }
    void notifySent() override { }

    // "05-Jan-2024 13:04:59" for a moment (UTC).
    static std::string Timestamp(std::chrono::system_clock::time_point when);

private:
    void write(const std::string& title, const std::vector<std::string>& lines);

    std::mutex m_lock;
    std::FILE* m_file = nullptr; // guarded by m_lock
    std::string m_path; // the open file's name; guarded by m_lock
    bool m_toStandardError; // guarded by m_lock
};

} // namespace tw::agent
