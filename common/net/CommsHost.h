#pragma once
// CommsHost: what the message layer needs of the program around it. The
// console plugs in its diagnostic log, its "Comms Rx/Tx Msgs To Logfile"
// preferences, its traffic indicators and a wait that keeps the user
// interface alive; the authorization server plugs in its server log. One host
// serves every connection thread of a program: implementations must be
// thread-safe, and the notifications must not block.

#include <string>
#include <vector>

namespace tw::net {

class CommsHost {
public:
    virtual ~CommsHost() = default;

    // An entry for the Errors tab (LogError): a title and its lines.
    virtual void logError(const std::string& title, const std::vector<std::string>& lines) = 0;
    // A trace entry (entry code 3, status code 2); `lines` may be empty.
    virtual void logTrace(const std::string& title, const std::vector<std::string>& lines) = 0;

    // Whether received / sent traffic is traced.
    virtual bool traceReceived() const = 0;
    virtual bool traceSent() const = 0;

    // Traffic indicators: called while a message is being received and after
    // every send call that did not fail.
    virtual void notifyReceiving() = 0;
    virtual void notifySent() = 0;

    // Returns once the socket is readable (or has failed). The default blocks
    // the calling thread; a user-interface host keeps its events flowing.
    virtual void waitReadable(int socket);
};

// A host for programs without a log of their own: error entries go to
// standard error, nothing is traced, notifications are ignored.
class StderrCommsHost final : public CommsHost {
public:
    void logError(const std::string& title, const std::vector<std::string>& lines) override;
    void logTrace(const std::string& title, const std::vector<std::string>& lines) override;
    bool traceReceived() const override { return false; }
    bool traceSent() const override { return false; }
    void notifyReceiving() override { }
    void notifySent() override { }
};

// The process-wide StderrCommsHost.
CommsHost& stderrCommsHost();

} // namespace tw::net
