#pragma once
// CHeadlessReconnectHandler: the reconnect of runs without a display (the
// service host and unattended runs). It runs the same retry cycle as the
// reconnect dialog (CAuthSvrReconnector) in a local event loop, so the UI
// thread keeps serving its timers, and retries until the link is back or
// Cancel is called (the run is being stopped).

#include "console/connections/AuthSvrReconnectHandler.h"
#include "console/connections/AuthSvrReconnector.h"

#include <QPointer>

namespace tw::connections {

class CHeadlessReconnectHandler final : public AuthSvrReconnectHandler {
public:
    explicit CHeadlessReconnectHandler(ReconnectTiming timing = {});

    bool Reconnect(CAuthSvrClient& client, const QString& error) override;
    // Ends a running reconnect as cancelled, at once between attempts, else
    // after the running attempt unless it connects. UI thread only; nothing
    // happens when no reconnect runs.
    void Cancel();

private:
    ReconnectTiming m_timing;
    QPointer<CAuthSvrReconnector> m_running;
};

} // namespace tw::connections
