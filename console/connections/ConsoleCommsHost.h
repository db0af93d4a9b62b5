#pragma once
// CConsoleCommsHost: what the message layer needs of the console. Error
// reports go to the Errors tab of the diagnostic log and traces to its Trace
// tab (status code 2) while the "Comms Rx Msgs To Logfile" and "Comms Tx Msgs
// To Logfile" preferences of the program settings are on; the host follows their
// changes. Traffic is signalled to
// the main window as "RegisteredMessage::Rx" and "RegisteredMessage::Tx"
// (wParam 0, lParam 0), posted, never sent, once the shell has named the
// window. Thread-safe: every connection thread of the console shares it.

#include "common/net/CommsHost.h"

#include <QMetaObject>
#include <QMutex>
#include <QtGlobal>

#include <atomic>

namespace tw::shell {
class ReceiverRegistry;
}

namespace tw::connections {

class CommsPreferencesSource;

class CConsoleCommsHost final : public net::CommsHost {
public:
    // `settings` must outlive the host; create it on the settings' thread.
    explicit CConsoleCommsHost(const CommsPreferencesSource& settings);
    ~CConsoleCommsHost() override;
    CConsoleCommsHost(const CConsoleCommsHost&) = delete;
    CConsoleCommsHost& operator=(const CConsoleCommsHost&) = delete;

    void logError(const std::string& title, const std::vector<std::string>& lines) override;
    void logTrace(const std::string& title, const std::vector<std::string>& lines) override;

    bool traceReceived() const override { return m_traceReceived; }
    bool traceSent() const override { return m_traceSent; }

    void notifyReceiving() override;
    void notifySent() override;
    // The main window's id in `registry`, which must outlive its use here;
    // a null registry or id 0 stops the notifications.
    void SetMainWindow(const shell::ReceiverRegistry* registry, quint32 id);

private:
    void notify(bool received);
    void followSettings();

    const CommsPreferencesSource& m_settings;
    QMetaObject::Connection m_settingsChanged;
    std::atomic<bool> m_traceReceived { false };
    std::atomic<bool> m_traceSent { false };
    QMutex m_windowLock;
    const shell::ReceiverRegistry* m_registry = nullptr; // guarded by m_windowLock
    quint32 m_windowId = 0; // guarded by m_windowLock
};

} // namespace tw::connections
