/*
 * Bridges the message layer's callbacks to the console's log and main window. followSettings
 * copies the two trace preferences into atomics, at construction and on each change, so connection
 * threads can read them without touching the settings object. The registry and window id form a
 * pair under one mutex: SetMainWindow writes it and notify reads it.
 */
#include "console/connections/ConsoleCommsHost.h"

#include "console/connections/CommsPreferencesSource.h"
#include "console/connections/WireTexts.h"
#include "console/core/LogFunctions.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"

#include <QMutexLocker>

namespace tw::connections {

namespace {

constexpr int kTraceTab = 3;
constexpr int kTraceStatus = 2;

} // namespace

CConsoleCommsHost::CConsoleCommsHost(const CommsPreferencesSource& settings)
    : m_settings(settings)
    , m_settingsChanged(
          QObject::connect(&settings, &CommsPreferencesSource::changed, &settings, [this] { followSettings(); }))
{
    followSettings();
}

CConsoleCommsHost::~CConsoleCommsHost()
{
    // The connection's context is the settings object, not the host, so it would outlive the host;
    // a later change would then call followSettings on a destroyed object.
    QObject::disconnect(m_settingsChanged);
}

void CConsoleCommsHost::logError(const std::string& title, const std::vector<std::string>& lines)
{
    LogError(QString::fromStdString(title), FromWireTexts(lines));
}

void CConsoleCommsHost::logTrace(const std::string& title, const std::vector<std::string>& lines)
{
    LogLines(QString::fromStdString(title), FromWireTexts(lines), kTraceTab, kTraceStatus);
}

void CConsoleCommsHost::followSettings()
{
    m_traceReceived = m_settings.GetCommsPreferences().traceReceived;
    m_traceSent = m_settings.GetCommsPreferences().traceSent;
}

void CConsoleCommsHost::notifyReceiving()
{
    notify(true);
}

void CConsoleCommsHost::notifySent()
{
    notify(false);
}

void CConsoleCommsHost::SetMainWindow(const shell::ReceiverRegistry* registry, quint32 id)
{
    const QMutexLocker guard(&m_windowLock);
    m_registry = registry;
    m_windowId = id;
}

void CConsoleCommsHost::notify(bool received)
{
    // Held across the post as well: once SetMainWindow(nullptr, 0) has returned, no connection
    // thread is still using the old registry.
    const QMutexLocker guard(&m_windowLock);
    if (!m_registry || m_windowId == 0)
        return;
    const auto message = received ? shell::RegisteredMessage::Rx : shell::RegisteredMessage::Tx;
    m_registry->post(m_windowId, shell::MessageRegistry::type(message), 0, 0);
}

} // namespace tw::connections
