/*
 * Forwards definition file requests to the authorization-server client, turning the area into the
 * client's system flag and handing results and errors back unchanged.
 */
#include "console/definitions/AuthSvrFileTransport.h"

#include "console/connections/AuthSvrClient.h"

namespace tw::definitions {

// The client's status reaches callers untranslated, so both sides must use the same number for a
// missing file.
static_assert(DefinitionFileTransport::kFileNotFound == connections::CAuthSvrClient::kFileNotFound);

AuthSvrFileTransport::AuthSvrFileTransport(connections::CAuthSvrClient& client)
    : m_client(client)
{
}

bool AuthSvrFileTransport::ReadFile(
    DefinitionArea area, const QString& fileName, QStringList& lines, QString& error, std::uint32_t& status)
{
    // Only kSystemArea selects the system files; another value means the user's area.
    return m_client.ReadFile(area == kSystemArea, fileName, lines, error, status);
}

bool AuthSvrFileTransport::ReadFileBuffer(DefinitionArea area, const QString& fileName, text::CBlockStringArray& buffer,
    QString& error, std::uint32_t& status)
{
    return m_client.ReadFileBuffer(area == kSystemArea, fileName, buffer, error, status);
}

bool AuthSvrFileTransport::WriteFile(
    DefinitionArea area, const QString& fileName, const QStringList& lines, QString& error)
{
    return m_client.WriteFile(area == kSystemArea, fileName, lines, error);
}

QString AuthSvrFileTransport::GetUserName() const
{
    return m_client.GetUserName();
}

} // namespace tw::definitions
