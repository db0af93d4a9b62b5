#pragma once
// CProxyServer: one proxy server, a hop through which agents behind a
// firewall are reached: its title (how agents and other proxy servers name
// it, compared whole and case-sensitively), address, port as text,
// description, and the title of the proxy server through which this one is
// reached (empty: directly from the console). A plain value.

#include <QString>

namespace tw::connections {

class CProxyServer {
public:
    // Five empty texts.
    CProxyServer() = default;

    void Reset() { *this = CProxyServer(); }
    void CopyFrom(const CProxyServer& other) { *this = other; }

    const QString& GetAddress() const { return m_address; }
    void SetAddress(const QString& address) { m_address = address; }
    const QString& GetDescription() const { return m_description; }
    void SetDescription(const QString& description) { m_description = description; }
    const QString& GetPort() const { return m_port; }
    void SetPort(const QString& port) { m_port = port; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetProxy() const { return m_proxy; }
    void SetProxy(const QString& proxy) { m_proxy = proxy; }

    bool operator==(const CProxyServer&) const = default;

private:
    QString m_address;
    QString m_description;
    QString m_port;
    QString m_title;
    QString m_proxy;
};

} // namespace tw::connections
