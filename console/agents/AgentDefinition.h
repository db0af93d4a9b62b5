#pragma once
// CAgentDefinition: one agent of the user's agent definitions: the managed
// computer's title and how to reach it (address, port as text, the proxy
// server nearest to it), whether it is offered and may be connected to
// (enabled) and pinged, its picture (icon code 0 to 29) and the custom
// variables scripts read ("name=value" lines, in list order).
//
// The proxy-server flag is set only on a definition built to test a proxy
// server; the agent file never holds it. Readers treat an enabled agent as
// pingable whatever its own flag says. A plain value; titles are compared
// whole and case-sensitively by every lookup.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::connections {

class CAgentDefinition {
public:
    static constexpr std::uint32_t kDefaultIcon = 5;

    // Enabled, pingable, no proxy server, icon 5, empty texts, no variables.
    CAgentDefinition() = default;

    void Reset() { *this = CAgentDefinition(); }
    // Every field, the proxy-server flag included.
    void CopyFrom(const CAgentDefinition& other) { *this = other; }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsPingable() const { return m_pingable; }
    void SetPingable(bool pingable) { m_pingable = pingable; }
    bool IsProxyServer() const { return m_proxyServer; }
    void SetProxyServer(bool proxyServer) { m_proxyServer = proxyServer; }
    std::uint32_t GetIcon() const { return m_icon; }
    void SetIcon(std::uint32_t icon) { m_icon = icon; }
    // The code of the agent dialog's picture with that icon identifier;
    // kDefaultIcon for an identifier that is not one of the 30 pictures.
    void SetIconFromControl(int iconId);
    const QString& GetAddress() const { return m_address; }
    void SetAddress(const QString& address) { m_address = address; }
    const QString& GetDescription() const { return m_description; }
    void SetDescription(const QString& description) { m_description = description; }
    const QString& GetPort() const { return m_port; }
    void SetPort(const QString& port) { m_port = port; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    // The title of the proxy server the agent is reached through; empty for
    // a direct connection.
    const QString& GetProxy() const { return m_proxy; }
    void SetProxy(const QString& proxy) { m_proxy = proxy; }
    const QStringList& GetVariables() const { return m_variables; }
    void SetVariables(const QStringList& variables) { m_variables = variables; }
    void AddVariable(const QString& variable) { m_variables.append(variable); }

    bool operator==(const CAgentDefinition&) const = default;

private:
    bool m_enabled = true;
    bool m_pingable = true;
    bool m_proxyServer = false;
    std::uint32_t m_icon = kDefaultIcon;
    QString m_address;
    QString m_description;
    QString m_port;
    QString m_title;
    QString m_proxy;
    QStringList m_variables;
};

} // namespace tw::connections
