/*
 * Answers what the definition stores ask of the running console by passing each question on to the
 * clock, settings, transport or editor table given at construction. None of these is owned. The
 * transport and the editors may be null, which gives an empty user name and no editor instead of a
 * failure.
 */
#include "console/definitions/DefinitionServices.h"

#include "console/definitions/DefinitionEditors.h"
#include "console/definitions/DefinitionFileTransport.h"

#include "console/base/Clock.h"
#include "console/connections/CommsPreferencesSource.h"
#include "console/core/LogFunctions.h"
#include "console/core/VersionInfo.h"

namespace tw::definitions {

// The program texts are copied once here and stay until SetProgramTexts replaces them, whereas the
// user name, time and preferences are fetched anew on each call.
CDefinitionServices::CDefinitionServices(const Clock& clock, const connections::CommsPreferencesSource& settings,
    DefinitionFileTransport* transport, const DefinitionEditors* editors)
    : m_clock(clock)
    , m_settings(settings)
    , m_transport(transport)
    , m_editors(editors)
{
    const CVersionInfo version;
    m_productLine = version.GetTitleText();
    m_copyright = version.GetLegalCopyright();
}

QString CDefinitionServices::GetRegisteredUserName() const
{
    return m_transport ? m_transport->GetUserName() : QString();
}

QDateTime CDefinitionServices::Now() const
{
    return m_clock.now();
}

bool CDefinitionServices::GetFileLoadStatusToLogfile() const
{
    return m_settings.GetCommsPreferences().fileLoadStatus;
}

bool CDefinitionServices::GetFileSaveStatusToLogfile() const
{
    return m_settings.GetCommsPreferences().fileSaveStatus;
}

DefinitionEditor* CDefinitionServices::FindEditor(std::uint32_t kind) const
{
    return m_editors ? m_editors->findEditor(kind) : nullptr;
}

// EditorOrLog comes here both when no editor is registered and when the registered one is of
// another type.
void CDefinitionServices::LogNoEditor(const QString& title, const char* what)
{
    LogError(title, QStringLiteral("No %1 editor is available.").arg(QString::fromLatin1(what)));
}

void CDefinitionServices::SetProgramTexts(const QString& productLine, const QString& copyright)
{
    m_productLine = productLine;
    m_copyright = copyright;
}

} // namespace tw::definitions
