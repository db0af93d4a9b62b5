#include "console/definitions/AuthSvrFileTransport.h"

#include "console/connections/AuthSvrClient.h"

namespace tw::definitions {
namespace {

// Definition files hold any text: their lines travel as UTF-16 (the
// message's Unicode flag) rather than Latin-1, which would turn every
// character above U+00FF into '?'. The client's other requests keep the
// flag they had.
class UnicodeLines {
public:
    explicit UnicodeLines(connections::CAuthSvrClient& client)
        : m_message(client.Message())
        , m_was(m_message.IsUnicode())
    {
        m_message.SetUnicode(true);
    }
    ~UnicodeLines() { m_message.SetUnicode(m_was); }
    UnicodeLines(const UnicodeLines&) = delete;
    UnicodeLines& operator=(const UnicodeLines&) = delete;

private:
    net::CAuthSvrMessage& m_message;
    const bool m_was;
};

} // namespace

static_assert(DefinitionFileTransport::kFileNotFound == connections::CAuthSvrClient::kFileNotFound);

AuthSvrFileTransport::AuthSvrFileTransport(connections::CAuthSvrClient& client)
    : m_client(client)
{
}

bool AuthSvrFileTransport::ReadFile(
    DefinitionArea area, const QString& fileName, QStringList& lines, QString& error, std::uint32_t& status)
{
    const UnicodeLines unicode(m_client);
    return m_client.ReadFile(area == kSystemArea, fileName, lines, error, status);
}

bool AuthSvrFileTransport::ReadFileBuffer(DefinitionArea area, const QString& fileName, text::CBlockStringArray& buffer,
    QString& error, std::uint32_t& status)
{
    const UnicodeLines unicode(m_client);
    return m_client.ReadFileBuffer(area == kSystemArea, fileName, buffer, error, status);
}

bool AuthSvrFileTransport::WriteFile(
    DefinitionArea area, const QString& fileName, const QStringList& lines, QString& error)
{
    const UnicodeLines unicode(m_client);
    return m_client.WriteFile(area == kSystemArea, fileName, lines, error);
}

QString AuthSvrFileTransport::GetUserName() const
{
    return m_client.GetUserName();
}

} // namespace tw::definitions
