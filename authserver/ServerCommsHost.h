#pragma once
// The message layer's host in the server: communication errors go to the
// server log as a block ("Authorization Server", the lines indented by two
// blanks, an empty line); traffic is not traced and has no indicators.

#include "common/net/CommsHost.h"

namespace tw::authserver {

class ServerCommsHost final : public net::CommsHost {
public:
    void logError(const std::string& title, const std::vector<std::string>& lines) override;
    void logTrace(const std::string&, const std::vector<std::string>&) override { }
    bool traceReceived() const override { return false; }
    bool traceSent() const override { return false; }
    void notifyReceiving() override { }
    void notifySent() override { }
};

// The process-wide host; thread-safe.
ServerCommsHost& GetServerCommsHost();

} // namespace tw::authserver
