#include "console/definitions/DefinitionServices.h"

#include "console/definitions/DefinitionFileTransport.h"

#include "console/base/Clock.h"
#include "console/core/VersionInfo.h"

namespace tw::definitions {

CDefinitionServices::CDefinitionServices()
    : m_clock(&systemClock())
{
    const CVersionInfo version;
    m_productLine = version.GetTitleText();
    m_copyright = version.GetLegalCopyright();
}

QString CDefinitionServices::GetRegisteredUserName() const
{
    return m_transport ? m_transport->GetUserName() : QString();
}

void CDefinitionServices::SetClock(const Clock* clock)
{
    m_clock = clock ? clock : &systemClock();
}

QDateTime CDefinitionServices::Now() const
{
    return m_clock->now();
}

void CDefinitionServices::SetProgramTexts(const QString& productLine, const QString& copyright)
{
    m_productLine = productLine;
    m_copyright = copyright;
}

CDefinitionServices& GetDefinitionServices()
{
    static CDefinitionServices services;
    return services;
}

} // namespace tw::definitions
