/*
 * Makes the reconnector's signal-driven retry cycle a blocking call: a local event loop runs until
 * finished delivers the result, while Cancel reaches the running reconnector through m_running.
 */
#include "console/connections/HeadlessReconnectHandler.h"

#include <QEventLoop>

namespace tw::connections {

CHeadlessReconnectHandler::CHeadlessReconnectHandler(ReconnectTiming timing)
    : m_timing(timing)
{
}

bool CHeadlessReconnectHandler::Reconnect(CAuthSvrClient& client, const QString& error)
{
    CAuthSvrReconnector reconnector(client, m_timing);
    QEventLoop loop;
    bool connected = false;
    QObject::connect(&reconnector, &CAuthSvrReconnector::finished, &loop, [&](bool result) {
        connected = result;
        loop.quit();
    });
    // Set before the cycle starts, so that a Cancel called from the local loop finds the
    // reconnector.
    m_running = &reconnector;
    reconnector.Start(error);
    loop.exec();
    m_running = nullptr;
    return connected;
}

void CHeadlessReconnectHandler::Cancel()
{
    if (m_running)
        m_running->Cancel();
}

} // namespace tw::connections
