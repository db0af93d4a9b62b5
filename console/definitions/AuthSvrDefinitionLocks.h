#pragma once
// The definition locks over the console's authorization-server client
// (opcodes 27 to 31). A lock request whose exchange failed is Failed, never
// a refusal by a holder without names. The client must outlive this object.

#include "console/definitions/DefinitionLocks.h"

namespace tw::connections {
class CAuthSvrClient;
}

namespace tw::definitions {

class AuthSvrDefinitionLocks final : public DefinitionLocks {
public:
    explicit AuthSvrDefinitionLocks(connections::CAuthSvrClient& client)
        : m_client(client)
    {
    }

    LockReply Take(std::uint32_t type, const QString& location, const QString& title) override;
    void Release(std::uint32_t type, const QString& location, const QString& title) override;
    void Force(std::uint32_t type, const QString& location, const QString& title) override;
    void MarkChange(std::uint32_t type, const QString& location) override;
    bool HasChanged(std::uint32_t type, const QString& location) override;

private:
    connections::CAuthSvrClient& m_client;
};

} // namespace tw::definitions
