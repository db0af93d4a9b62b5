#pragma once
// The console's road for definition files: the file requests (opcodes 11
// and 12) of the session's authorization-server client. A broken link is
// handled inside the client (its reconnect handling) before a request fails.

#include "console/definitions/DefinitionFileTransport.h"

namespace tw::connections {
class CAuthSvrClient;
}

namespace tw::definitions {

class AuthSvrFileTransport final : public DefinitionFileTransport {
public:
    // `client` must outlive the transport.
    explicit AuthSvrFileTransport(connections::CAuthSvrClient& client);

    bool ReadFile(DefinitionArea area, const QString& fileName, QStringList& lines, QString& error,
        std::uint32_t& status) override;
    bool ReadFileBuffer(DefinitionArea area, const QString& fileName, text::CBlockStringArray& buffer, QString& error,
        std::uint32_t& status) override;
    [[nodiscard]] bool WriteFile(
        DefinitionArea area, const QString& fileName, const QStringList& lines, QString& error) override;
    QString GetUserName() const override;

private:
    connections::CAuthSvrClient& m_client;
};

} // namespace tw::definitions
