#pragma once
// CommsErrorRecord: the communication error a message kind keeps from its
// last report, and the report itself.

#include <string>

namespace tw::net {

class CommsHost;

class CommsErrorRecord {
public:
    // Keeps the calling thread's last socket error and its Winsock text, and
    // logs "Communication Error", `text`, "Error code = %d" and
    // "Error text = %s" under `title`.
    void report(CommsHost& host, const std::string& title, const std::string& text);

    int code() const { return m_code; }
    const std::string& text() const { return m_text; }

private:
    int m_code = 0;
    std::string m_text;
};

} // namespace tw::net
