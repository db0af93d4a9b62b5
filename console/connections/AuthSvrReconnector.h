#pragma once
// CAuthSvrReconnector: the retry cycle behind the reconnect dialog and the
// headless reconnect, driven by timers on the UI thread:
//
//   Start     log "Lost connection." (Errors tab, "Authorization Server");
//             message = the error, or "Connection lost"; retry timer on
//   retry     (every `retry`, so the first attempt comes `retry` after Start)
//             cancel off; message "Connecting to <address> port <port>";
//             after `settle`: Connect with the client's address and port,
//             then SecureLink
//   success   message "Connected OK"; log "Reconnected" (Errors tab, status
//             0); after `connected`: finished(true)
//   failure   message = Connect's error, or "Securing link: " and the secure
//             link's error; retry timer on again; cancel on
//
// Cancel is off from Start until the first failure and during every attempt.
// Cancel() while it is on ends the cycle at once with finished(false); while
// it is off the cancel waits for the end of the running attempt and takes
// effect unless the attempt connects.

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace tw::connections {

class CAuthSvrClient;

// The three waits of the cycle.
struct ReconnectTiming {
    std::chrono::milliseconds retry { 5000 };
    std::chrono::milliseconds settle { 500 };
    std::chrono::milliseconds connected { 2000 };
};

class CAuthSvrReconnector final : public QObject {
    Q_OBJECT

public:
    // `client` must outlive the reconnector.
    explicit CAuthSvrReconnector(CAuthSvrClient& client, ReconnectTiming timing = {}, QObject* parent = nullptr);

    void Start(const QString& error);
    void Cancel();

    bool CanCancel() const { return m_cancelEnabled; }
    const QString& Message() const { return m_message; }

signals:
    void messageChanged(const QString& message);
    void cancelEnabledChanged(bool enabled);
    void finished(bool connected);

private:
    void OnRetry();
    void Attempt();
    void Finish(bool connected);
    void SetMessage(const QString& message);
    void SetCancelEnabled(bool enabled);

    CAuthSvrClient& m_client;
    ReconnectTiming m_timing;
    QTimer m_retryTimer;
    QTimer m_settleTimer;
    QTimer m_connectedTimer;
    QString m_message;
    bool m_cancelEnabled = false;
    bool m_cancelPending = false;
    bool m_finished = false;
};

} // namespace tw::connections
