#pragma once
// What the authorization-server client asks of the program when an exchange
// fails after the main window exists: get a new, secured connection. The
// reconnect dialog and the headless retry loop of unattended runs implement
// it; both retry every 5 seconds.

class QString;

namespace tw::connections {

class CAuthSvrClient;

class AuthSvrReconnectHandler {
public:
    virtual ~AuthSvrReconnectHandler() = default;

    // Connects and secures the client again (CAuthSvrClient::Connect with
    // its address and port, then SecureLink) until it succeeds (true) or the
    // user cancels (false). `error` is the text of the failed exchange.
    // Runs on the UI thread, which keeps serving its events meanwhile.
    virtual bool Reconnect(CAuthSvrClient& client, const QString& error) = 0;
};

} // namespace tw::connections
