/*
 * Drives the reconnect as a chain of single-shot timers, so control returns to the event loop
 * between steps. The retry timer leads to OnRetry, the settle timer to Attempt and the connected
 * timer to Finish, each step arming the next. Two flags carry a cancel across the steps: one says
 * whether it may act now, the other remembers it until a failed attempt. Listeners follow the
 * cycle through the signals.
 */
#include "console/connections/AuthSvrReconnector.h"

#include "console/connections/AuthSvrClient.h"

#include "console/core/LogFunctions.h"

namespace tw::connections {

namespace {

const QString kLogTitle = QStringLiteral("Authorization Server");
constexpr int kErrorsTab = 2;
constexpr int kOkStatus = 0;

void setUpTimer(QTimer& timer, std::chrono::milliseconds interval)
{
    // Single-shot, so the next wait begins only when a failed attempt has ended, however long that
    // attempt took.
    timer.setSingleShot(true);
    timer.setInterval(interval);
}

} // namespace

CAuthSvrReconnector::CAuthSvrReconnector(CAuthSvrClient& client, ReconnectTiming timing, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_timing(timing)
{
    setUpTimer(m_retryTimer, m_timing.retry);
    setUpTimer(m_settleTimer, m_timing.settle);
    setUpTimer(m_connectedTimer, m_timing.connected);
    connect(&m_retryTimer, &QTimer::timeout, this, &CAuthSvrReconnector::OnRetry);
    connect(&m_settleTimer, &QTimer::timeout, this, &CAuthSvrReconnector::Attempt);
    connect(&m_connectedTimer, &QTimer::timeout, this, [this] { Finish(true); });
}

void CAuthSvrReconnector::Start(const QString& error)
{
    LogError(kLogTitle, QStringLiteral("Lost connection."));
    SetMessage(error.isEmpty() ? QStringLiteral("Connection lost") : error);
    m_retryTimer.start();
}

void CAuthSvrReconnector::Cancel()
{
    // Keeps a late cancel from emitting finished a second time.
    if (m_finished)
        return;
    if (m_cancelEnabled)
        Finish(false);
    else
        m_cancelPending = true;
}

void CAuthSvrReconnector::OnRetry()
{
    // Turned off before the settle wait, so a cancel during that wait is already held back until
    // Attempt has its result.
    SetCancelEnabled(false);
    SetMessage(QStringLiteral("Connecting to %1 port %2").arg(m_client.GetAddress(), m_client.GetPort()));
    m_settleTimer.start();
}

void CAuthSvrReconnector::Attempt()
{
    QString error;
    if (m_client.Connect(m_client.GetAddress(), m_client.GetPort(), error)) {
        if (m_client.SecureLink(error)) {
            SetMessage(QStringLiteral("Connected OK"));
            LogLine(kLogTitle, QStringLiteral("Reconnected"), kErrorsTab, kOkStatus);
            m_connectedTimer.start();
            return;
        }
        error = QStringLiteral("Securing link: ") + error;
    }
    SetMessage(error);
    if (m_cancelPending) {
        Finish(false);
        return;
    }
    // Started before cancel is enabled: a listener may call Cancel straight from the signal, and
    // Finish must then find the timer running to stop it. In the other order the cycle would go on
    // after finished.
    m_retryTimer.start();
    SetCancelEnabled(true);
}

void CAuthSvrReconnector::Finish(bool connected)
{
    m_retryTimer.stop();
    m_settleTimer.stop();
    m_connectedTimer.stop();
    // Set before the signals go out, so a slot that calls Cancel in response changes nothing.
    m_finished = true;
    SetCancelEnabled(false);
    emit finished(connected);
}

void CAuthSvrReconnector::SetMessage(const QString& message)
{
    m_message = message;
    emit messageChanged(message);
}

void CAuthSvrReconnector::SetCancelEnabled(bool enabled)
{
    if (m_cancelEnabled == enabled)
        return;
    m_cancelEnabled = enabled;
    emit cancelEnabledChanged(enabled);
}

} // namespace tw::connections
