#pragma once
// ServerSettings: the server's settings, from built-in defaults and the
// configuration file next to the program. The entry loads them once, before
// any other thread exists; afterwards they are only read, without a lock.
//
// Configuration file: 8-bit text, one entry per line. A line beginning with
// '!' or '#' is a comment; otherwise its first two words are key and value
// (keys without regard to case). Flag keys take "1"/"true" or "0"/"false";
// number keys the decimal number at the start of the value (0 when none); the
// limit keys ("send_limit", "reply_memory", "unauthenticated_per_host") only a
// whole decimal number, any other value leaving the limit as it was (and a
// line in Problems); text keys the rest of the line, trimmed. "accept_host"
// adds an entry each time; a later line overrides an earlier one; lines are
// read up to 511 characters, a longer line continues as a line of its own.

#include <string>
#include <vector>

namespace tw::authserver {

class ServerSettings {
public:
    struct Defaults {
        bool append = true;
        bool console = true;
        int debugLevel = 0;
        bool logFile = true;
        int port = 7250;
        int timeout = 0;
        bool proxy = true;
        std::string serviceName = "Tarnwell Authorization Server";
        int sshRate = 0;
    };

    // The configuration file of a program: its path with the file name's
    // extension replaced by ".cfg", or ".cfg" appended when it has none.
    static std::string ConfigFileName(const std::string& programPath);

    // Stores the defaults, sets the dump folder to the program's folder and
    // reads the program's configuration file. False when the file could not be
    // opened (the defaults then stay in force). A file that is there but
    // cannot be read, fails part way, or is UTF-16 text (it begins with that
    // byte-order mark) is a read failure (ReadFailed, and a line in Problems).
    bool Load(const Defaults& defaults, const std::string& programPath);

    // The settings as level-9 trace lines, each starting with `label`.
    void Print(const std::string& label) const;

    const std::vector<std::string>& AcceptedHosts() const { return m_acceptedHosts; }
    bool Append() const { return m_append; }
    bool Console() const { return m_console; }
    int DebugLevel() const { return m_debugLevel; }
    const std::string& DumpFolder() const { return m_dumpFolder; }
    bool LocalBind() const { return m_localBind; }
    bool LogFile() const { return m_logFile; }
    int Port() const { return m_port; }
    int Timeout() const { return m_timeout; }
    bool Proxy() const { return m_proxy; }
    const std::string& ServiceName() const { return m_serviceName; }
    int SshRate() const { return m_sshRate; }
    // "send_limit": seconds a peer has to take a reply whole; 0 for no limit.
    int SendLimit() const { return m_sendLimit; }
    // "reply_memory": MiB that the replies not yet taken may hold, all
    // connections together; 0 for no limit.
    int ReplyMemory() const { return m_replyMemory; }
    // "unauthenticated_per_host": connections one peer address may hold open
    // before it has authenticated them; 0 for no limit.
    int UnauthenticatedPerHost() const { return m_unauthenticatedPerHost; }
    // One line for each limit value of the file that was not taken, in file
    // order, and one for a file that could not be read; the start-up report
    // prints them as an error block.
    const std::vector<std::string>& Problems() const { return m_problems; }
    // Whether the configuration file was there but could not be read whole:
    // the server must not serve on settings that may lack its restrictions.
    bool ReadFailed() const { return m_readFailed; }

private:
    void applyLine(const std::string& line);
    void applyLimit(const std::string& key, const std::string& value, int& limit);
    void setReadFailure(const std::string& fileName, const std::string& reason);

    std::vector<std::string> m_acceptedHosts;
    bool m_append = true;
    bool m_console = true;
    int m_debugLevel = 0;
    std::string m_dumpFolder;
    bool m_localBind = false;
    bool m_logFile = true;
    int m_port = 7250;
    int m_timeout = 0;
    bool m_proxy = true;
    std::string m_serviceName = "Tarnwell Authorization Server";
    int m_sshRate = 0;
    int m_sendLimit = 60;
    int m_replyMemory = 256;
    int m_unauthenticatedPerHost = 16;
    std::vector<std::string> m_problems;
    bool m_readFailed = false;
};

// The process-wide instance.
ServerSettings& GetServerSettings();

} // namespace tw::authserver
