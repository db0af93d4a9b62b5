#pragma once
// CScriptContext: what script preparation and local Perl runs need to know
// about the console, filled by the caller from the composition root so that
// the scripts library links neither the settings nor the accounts.
//
// The inputs are read at each use (a changed preference or a new logon
// shows at the next call). The context also keeps the two pieces of state
// that runs share: the local Perl run counter and the last client message
// index. One context per console (tests build their own); the state members
// are thread-safe, the inputs must be callable from any thread that
// prepares scripts or runs Perl.

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

namespace tw {
class Clock;
}
namespace tw::shell {
class ReceiverRegistry;
}

namespace tw::scripts {

// The console's host as the scripts describe it.
struct ScriptHostFacts {
    QString firstAddress; // dotted IPv4, empty when the look-up failed
    QString computerName;
    QString userName; // the operating-system user of the console process
};

struct ScriptInputs {
    // The logged-on user's name (CSessionAccount::GetUserName).
    std::function<QString()> userName;
    // The authorization server's address the session holds and the port
    // text of its client (CAuthSvrClient::GetPort).
    std::function<QString()> authSvrAddress;
    std::function<QString()> authSvrPort;
    // Bit 0 of the server's configuration flags (CAuthSvrClient::GetUseAuthSvrProxy).
    std::function<bool()> useAuthSvrProxy;
    // The "Perl Flags" preference, untrimmed.
    std::function<QString()> perlFlags;
    // The trace-scripts and trace-output preference bits.
    std::function<bool()> traceScripts;
    std::function<bool()> traceOutput;
    // The console's build number (GetBuildNumber).
    unsigned buildNumber = 0;
    // Host facts, read anew for every client information block.
    std::function<ScriptHostFacts()> hostFacts;
    // Monotonic milliseconds, cut to 32 bits by the caller of Tick.
    std::function<std::uint64_t()> monotonicMs;
    // Where the local Perl runs write their files (a private folder, 0700;
    // CProgramFolders::GetProgramTempFolder).
    std::function<QString()> tempFolder;
};

class CScriptContext {
public:
    // `clock` must outlive the context.
    CScriptContext(ScriptInputs inputs, const Clock& clock);
    CScriptContext(const CScriptContext&) = delete;
    CScriptContext& operator=(const CScriptContext&) = delete;

    QString GetUserName() const;
    QString GetAuthSvrAddress() const;
    QString GetAuthSvrPort() const;
    bool GetUseAuthSvrProxy() const;
    QString GetPerlFlags() const;
    bool GetTraceScripts() const;
    bool GetTraceOutput() const;
    unsigned GetBuildNumber() const { return m_inputs.buildNumber; }
    ScriptHostFacts GetHostFacts() const;
    QString GetTempFolder() const;
    const Clock& GetClock() const { return m_clock; }
    // The millisecond tick cut to 32 bits.
    std::uint32_t Tick() const;

    // The number of the next local Perl run (from 1), counted under a lock.
    unsigned TakeRunNumber();
    // A (seconds, milliseconds) pair since 1970 UTC from the clock, later
    // than every pair this context gave before (one millisecond after the
    // last when the clock has not moved on).
    std::pair<std::uint32_t, std::uint32_t> TakeMessageIndex();

    // Where "RegisteredMessage::Script" goes (the main frame); id 0 or no
    // registry: nowhere. The registry must outlive the context or be unset.
    void SetMainWindow(const shell::ReceiverRegistry* registry, quint32 id);
    // Tells the main window that a local Perl run starts (true) or ends;
    // posted when `post`, else sent. Dropped when no window is set.
    void NotifyScriptRunning(bool running, bool post) const;

private:
    ScriptInputs m_inputs;
    const Clock& m_clock;

    mutable std::mutex m_lock;
    unsigned m_runCounter = 1; // guarded by m_lock
    qint64 m_lastIndexMs = 0; // guarded by m_lock
    bool m_hasLastIndex = false; // guarded by m_lock
    const shell::ReceiverRegistry* m_registry = nullptr; // guarded by m_lock
    quint32 m_windowId = 0; // guarded by m_lock
};

} // namespace tw::scripts
